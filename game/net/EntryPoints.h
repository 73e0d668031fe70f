// The entry points the host activity calls, as a C interface. Any thread may call them: each copies its
// arguments and hands the work to the main thread, which runs it at the start of the next frame.
// Null texts count as empty; byte arrays come with their length.
#pragma once

#include <cstdint>

extern "C" {

void Celloma_setCountryLang(const char* country, int language);
void Celloma_setAppVersion(const char* code, const char* name);
void Celloma_setUuid(const char* id);
void Celloma_setChargePrice(const char* priceList);
void Celloma_setGooPlayMessage(const int8_t* message, int length);
void Celloma_setGooPlayOppName(const int8_t* name, int length);
void Celloma_setGooPlayOppInfo(const int8_t* nation, int length, int wins, int losses, int stage1, int stage2,
                               int stage3);
void Celloma_setReward(const int8_t* message, int length, int gold);
void Celloma_setLoadSnapshot(const char* snapshot);
}

// The more-games catalogue's entry points (the host's MoreManager class). A null text is an absent one.
extern "C" {

// Starts a fetch when the os key is "AOS_PACKAGE" or "iOS_APPID", the picture type "webp" or "png", and
// the game's id and the reserved text are present; screen non-zero is the column layout.
void MoreManager_NativeMoreSet(const char* osKey, const char* imageType, const char* country,
                               const char* appId, const char* reserved, int screen, int skipFirst);
// An application installed on the device, whose icon is marked.
void MoreManager_NativeInstallPackage(const char* appId);
}
