#include "game/scenes/StagePicture.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/RenderTexture.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"
#include "game/puzzle/hGamehandler.h"

using namespace engine;

namespace {
constexpr const char* kCellFrame = "stage5x5.png";
// The cell frame is drawn for a 5 × 5 board; larger boards scale it down by 5 / n.
constexpr float kCellFrameBoard = 5;

enum BlackCheck { kNotChecked = 0, kPicturesGood = 1, kPicturesBlack = 2 };
}  // namespace

RefPtr<Sprite> StagePicture::frameAt(const std::string& frame, Vec2 at) {
    auto s = Sprite::createWithSpriteFrameName(frame);
    s->setPosition(at);
    return s;
}

RefPtr<Sprite> StagePicture::fetch(const std::string& fileName, const Builder& build) {
    FileUtils& files = Engine::get().files();
    std::string path = files.getWritablePath() + fileName;
    if (files.isFileExist(path)) {
        hGamehandler* handler = hGamehandler::SharedInstance();
        if (handler->blackCheck == kPicturesGood) {
            return Sprite::create(path);
        }
        // The first cached file decides for the rest of the run; this picture is rebuilt either way.
        if (handler->blackCheck == kNotChecked) handler->checkBlackSpr(path.c_str());
    }
    auto picture = build();
    save(picture.get(), fileName);
    return picture;
}

void StagePicture::paintSolution(Node* base, const std::string& solution) {
    int n = int(std::sqrt(double(solution.size())));
    // An empty or unreadable definition leaves the picture blank rather than dividing by zero.
    if (n < 1) return;
    int w = int(base->getContentSize().width) / n;
    float scale = kCellFrameBoard / float(n);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (solution[size_t(c + r * n)] != '1') continue;
            auto cell = frameAt(kCellFrame, {w / 2.0f + float(c * w), w / 2.0f + float((n - 1 - r) * w)});
            cell->setScale(scale);
            base->addChild(cell);
        }
    }
}

void StagePicture::save(Sprite* picture, const std::string& fileName) {
    Size size = picture->getContentSize();
    Vec2 position = picture->getPosition();
    picture->setAnchorPoint({0, 0});
    picture->setPosition(0, 0);
    if (auto texture = RenderTexture::create(int(size.width), int(size.height))) {
        texture->render(picture);
        std::string path = Engine::get().files().getWritablePath() + fileName;
        texture->saveToFile(path);
        // A texture loaded from an earlier version of the file must not be shown again.
        Engine::get().textures().removeTextureForKey(path);
    }
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition(position);
}
