// A self-signed certificate for 127.0.0.1, made with openssl once per test program, for servers
// that tests run on loopback over real TLS.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

struct Certificate {
    std::string cert, key;
};

// Its folder goes when the test program ends.
struct CertificateFolder {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("celloma-test-cert-" + std::to_string(::getpid()));
    ~CertificateFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// One self-signed certificate for 127.0.0.1, made once per test program.
inline const Certificate& certificate() {
    static const CertificateFolder folder;
    static const Certificate made = [] {
        std::filesystem::create_directories(folder.dir);
        Certificate c{(folder.dir / "cert.pem").string(), (folder.dir / "key.pem").string()};
        std::string cmd =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
            " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            c.key + "' -out '" + c.cert + "' 2>/dev/null";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "openssl could not make a certificate";
        return c;
    }();
    return made;
}

}  // namespace testing_support
