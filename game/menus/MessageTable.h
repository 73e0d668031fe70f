// The message table: eighteen messages in sixteen languages. Messages 0 to 10 are the notices' texts,
// 11 to 17 the texts of the host's own match dialogs.
#pragma once

constexpr int kMessageCount = 18;
constexpr int kNoticeTextCount = 11;  // messages 0 to 10
constexpr int kLanguageCount = 16;

extern const char* const strKorean[kMessageCount];
extern const char* const strEnglish[kMessageCount];
extern const char* const strJapanese[kMessageCount];
extern const char* const strChineseTW[kMessageCount];
extern const char* const strSpanish[kMessageCount];
extern const char* const strRussian[kMessageCount];
extern const char* const strPortuguese[kMessageCount];
extern const char* const strGerman[kMessageCount];
extern const char* const strFrench[kMessageCount];
extern const char* const strChineseCN[kMessageCount];
extern const char* const strItalian[kMessageCount];
extern const char* const strThai[kMessageCount];
extern const char* const strIndonesian[kMessageCount];
extern const char* const strVietnamese[kMessageCount];
extern const char* const strHindi[kMessageCount];
extern const char* const strTurkish[kMessageCount];

struct MessageLanguage {
    int languageIndex;  // the host's index; English stands for every index not listed
    const char* code;
    const char* const* messages;
};

// Every language, in the host's index order (English first, for the indexes without a language).
extern const MessageLanguage kMessageLanguages[kLanguageCount];

// The language the host's index chooses; English for any index outside 1 to 15.
const MessageLanguage& messageLanguage(int languageIndex);
