/*
 * Turns the words of a `host` command into one typed call on the EntryCaller. The first word picks
 * a row of a table, which gives the allowed argument count and a callback. The callback converts
 * the remaining words through a Reader, and the call is made only if the Reader has recorded no
 * problem. A problem comes back as the handler's error text, and an empty text means the call was
 * made.
 */
#include "desktop/driver/HostCommand.h"

#include <functional>

#include "host/EntryCaller.h"

namespace driver {

namespace {

using Args = std::vector<std::string>;  // the arguments after the entry point's name
constexpr size_t kAny = 1000;           // no upper limit on the argument count
constexpr long kByteLow = -128, kByteHigh = 255;

// Throws nothing: each parser reports a problem through `why` and the caller stops at the first one.
struct Reader {
    // Borrowed, not copied: the Reader must not outlive the argument list it was built on.
    const Args& args;
    // Empty while all is well; once set, the callbacks make no call.
    std::string why;

    // Does not check `i`: the form's `least` must guarantee that the argument exists. After an
    // earlier problem it parses nothing and returns 0, so several calls can run in a row and `why`
    // still names the first one. parseInt keeps values below a billion in size, so the callers'
    // casts to int lose nothing.
    long number(size_t i) {
        long v = 0;
        if (why.empty() && !parseInt(args[i], v)) why = "expected a whole number, got '" + args[i] + "'";
        return v;
    }
    // Builds a message from the arguments first up to, but not including, end: a letter, then
    // numbers. For example `A 1 255` gives the bytes 65, 1 and -1. Unlike number(), the letter
    // check does not look at `why` first, so call this before number().
    EntryCaller::Bytes message(size_t first, size_t end) {
        EntryCaller::Bytes b;
        if (args[first].size() != 1) {
            why = "expected one letter, got '" + args[first] + "'";
            return b;
        }
        b.push_back(int8_t(args[first][0]));
        for (size_t i = first + 1; i < end && why.empty(); ++i) {
            long v = 0;
            if (!parseInt(args[i], v) || v < kByteLow || v > kByteHigh)
                why = "expected a byte (-128 to 255), got '" + args[i] + "'";
            // A rejected value is pushed too, but `why` is then set, which ends the loop and keeps
            // the callback from using the bytes.
            b.push_back(int8_t(v));
        }
        return b;
    }
};

struct EntryForm {
    const char* name;
    const char* usage;
    // Both bounds are inclusive and count the arguments after the name. The callbacks index `args`
    // without further checks, so `least` must cover each index they use.
    size_t least, most;
    std::function<void(EntryCaller&, Reader&)> call;
};

const std::vector<EntryForm>& forms() {
    // Built on the first call and kept for the whole run, so references to its rows stay valid.
    static const std::vector<EntryForm> table = {
        {"setCountryLang", "COUNTRY LANGUAGE", 2, 2,
         [](EntryCaller& e, Reader& r) {
             long language = r.number(1);
             if (r.why.empty()) e.setCountryLang(r.args[0], int(language));
         }},
        {"setAppVersion", "CODE NAME", 2, 2,
         [](EntryCaller& e, Reader& r) { e.setAppVersion(r.args[0], r.args[1]); }},
        {"setUuid", "ID", 1, 1, [](EntryCaller& e, Reader& r) { e.setUuid(r.args[0]); }},
        {"setChargePrice", "LIST", 1, 1, [](EntryCaller& e, Reader& r) { e.setChargePrice(r.args[0]); }},
        {"setGooPlayMessage", "LETTER [BYTE…]", 1, kAny,
         [](EntryCaller& e, Reader& r) {
             auto m = r.message(0, r.args.size());
             if (r.why.empty()) e.setGooPlayMessage(m);
         }},
        {"setGooPlayOppName", "NAME", 1, 1,
         [](EntryCaller& e, Reader& r) { e.setGooPlayOppName(EntryCaller::bytesOf(r.args[0])); }},
        {"setGooPlayOppInfo", "NATION WINS LOSSES STAGE1 STAGE2 STAGE3", 6, 6,
         [](EntryCaller& e, Reader& r) {
             // Arguments 1 to 5 land in v[0] to v[4]; argument 0 is the text. One check after the
             // loop is enough, because number() keeps the first problem.
             long v[5];
             for (size_t i = 0; i < 5; ++i) v[i] = r.number(i + 1);
             if (r.why.empty())
                 e.setGooPlayOppInfo(EntryCaller::bytesOf(r.args[0]), int(v[0]), int(v[1]), int(v[2]),
                                     int(v[3]), int(v[4]));
         }},
        {"setReward", "LETTER [BYTE…] GOLD", 2, kAny,
         [](EntryCaller& e, Reader& r) {
             // The last argument is the gold and all before it is the message: `A 5 100` gives the
             // bytes 65 and 5, and gold 100. With at least two arguments the letter and the gold
             // are never the same word.
             auto m = r.message(0, r.args.size() - 1);
             long gold = r.number(r.args.size() - 1);
             if (r.why.empty()) e.setReward(m, int(gold));
         }},
        {"setLoadSnapshot", "TEXT", 1, 1, [](EntryCaller& e, Reader& r) { e.setLoadSnapshot(r.args[0]); }},
        {"NativeMoreSet", "OSKEY TYPE COUNTRY APPID RESERVED SCREEN SKIPFIRST", 7, 7,
         [](EntryCaller& e, Reader& r) {
             long screen = r.number(5), skip = r.number(6);
             if (r.why.empty())
                 e.moreSet(r.args[0], r.args[1], r.args[2], r.args[3], r.args[4], int(screen), int(skip));
         }},
        {"NativeInstallPackage", "APPID", 1, 1,
         [](EntryCaller& e, Reader& r) { e.installPackage(r.args[0]); }},
    };
    return table;
}

std::string names() {
    std::string out;
    for (auto& f : forms()) out += std::string(out.empty() ? "" : ", ") + f.name;
    return out;
}

}  // namespace

// The handler keeps a reference, so `entries` must outlive the driver that holds the handler.
Driver::Handler hostCommand(EntryCaller& entries) {
    return [&entries](const std::vector<std::string>& words) -> std::string {
        if (words.empty()) return "host: needs an entry point, one of " + names();
        for (const EntryForm& f : forms()) {
            if (words[0] != f.name) continue;
            Args args(words.begin() + 1, words.end());
            if (args.size() < f.least || args.size() > f.most)
                return std::string("host: wrong arguments, expected: host ") + f.name + " " + f.usage;
            Reader r{args, ""};
            f.call(entries, r);
            return r.why.empty() ? "" : std::string("host: ") + f.name + ": " + r.why;
        }
        return "host: unknown entry point '" + words[0] + "', one of " + names();
    };
}

}  // namespace driver
