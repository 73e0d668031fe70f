/*
 * Checks what the image decoder accepts and refuses, using files written into the test's own
 * folder and the pictures that ship with the program. Sizes are limited by side, with a smaller
 * limit passed in for downloads, and only two formats are read. The same files also go through
 * Image and the texture cache, which must refuse what the decoder refuses. A refused picture must
 * leave the output without pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/services/Image.h"
#include "engine/services/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/ImageBytes.h"

using namespace engine;

namespace {

class ImageDecodeTest : public testing_support::EngineTest {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = dir_ + "/" + name;
        testing_support::writeBytes(path, bytes);
        return path;
    }
    std::string writePng(const std::string& name, int w, int h) {
        Bitmap b;
        b.width = w, b.height = h;
        // The cast comes first so that the whole product is worked out as size_t and not as int.
        // Each pixel takes 4 bytes.
        b.pixels.assign(size_t(w) * h * 4, 200);
        std::string path = dir_ + "/" + name;
        EXPECT_TRUE(savePng(b, path));
        return path;
    }
};

TEST_F(ImageDecodeTest, HeadersClaimingHugeSizesAreRefusedBeforeAnyPixelIsKept) {
    // At 4 bytes a pixel the 20,000 x 20,000 picture alone would need 1.6 GB. The row with a
    // height of 1 is too large in one direction only.
    struct Case {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"PNG of 1,000,000 x 1,000,000", testing_support::pngClaiming(1000000, 1000000)},
        {"PNG of 2^31-1 x 1", testing_support::pngClaiming(0x7fffffff, 1)},
        {"PNG of 20,000 x 20,000", testing_support::pngClaiming(20000, 20000)},
        {"WebP of 16,384 x 16,384", testing_support::webpClaiming(16384, 16384)},
    };
    for (const Case& k : cases) {
        std::string path = write("claim.img", k.bytes);
        Bitmap out;
        EXPECT_FALSE(decodeImageFile(path, out)) << k.why;
        EXPECT_TRUE(out.pixels.empty()) << k.why;
        Image img;
        EXPECT_FALSE(img.initWithImageFile(path)) << k.why;
        EXPECT_EQ(Engine::get().textures().addImage(path), nullptr) << k.why;
        // The sheet loader reads PNG sizes for textures it fills on worker threads: the same refusal.
        Engine::get().textures().loadInBackground({path});
        Engine::get().textures().finishReady(true);
        EXPECT_EQ(Engine::get().textures().addImage(path), nullptr) << k.why;
        // Every row writes to the same path, so the cache is emptied to keep one row's result from
        // answering for the next.
        Engine::get().textures().removeAll();
    }
}

TEST_F(ImageDecodeTest, DownloadedPicturesHaveASmallerLimitThanAssets) {
    // The limit itself is still allowed: one pixel more in either direction is refused, while the
    // picture of exactly that width passes.
    std::string wide = writePng("wide.png", kMaxDownloadedImageSide + 1, 2);
    std::string tall = writePng("tall.png", 2, kMaxDownloadedImageSide + 1);
    std::string edge = writePng("edge.png", kMaxDownloadedImageSide, 2);
    // A single row holds few pixels, so this one is refused for its side and not for its total
    // size.
    std::string huge = writePng("huge.png", kMaxImageSide + 1, 1);
    Bitmap out;
    EXPECT_FALSE(decodeImageFile(wide, out, kMaxDownloadedImageSide));
    EXPECT_FALSE(decodeImageFile(tall, out, kMaxDownloadedImageSide));
    EXPECT_TRUE(decodeImageFile(edge, out, kMaxDownloadedImageSide));
    EXPECT_EQ(out.width, kMaxDownloadedImageSide);
    EXPECT_TRUE(decodeImageFile(wide, out)) << "an asset may be larger";
    // The buffer now holds a whole picture. The refusal that follows must empty it and not leave
    // the old pixels behind.
    EXPECT_EQ(out.pixels.size(), size_t(kMaxDownloadedImageSide + 1) * 2 * 4);
    EXPECT_FALSE(decodeImageFile(huge, out)) << "but not without limit";
    EXPECT_TRUE(out.pixels.empty());
    Image img;
    EXPECT_FALSE(img.initWithImageFile(wide, kMaxDownloadedImageSide));
    EXPECT_TRUE(img.initWithImageFile(wide));
}

TEST_F(ImageDecodeTest, OnlyPngAndWebPAreDecodedAndEveryShippedPictureStillLoads) {
    // Other formats have decoders of their own that would allocate whatever their header says.
    Bitmap out;
    // Only 2 x 2 pixels, so it is the format that is refused and not the size.
    EXPECT_FALSE(decodeImageFile(write("small.bmp", testing_support::bmpOf(2, 2)), out));
    EXPECT_FALSE(decodeImageFile(write("empty.png", ""), out));
    EXPECT_FALSE(decodeImageFile(dir_ + "/missing.png", out));

    int checked = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(CELLOMA_ASSETS_DIR)) {
        std::string ext = f.path().extension().string();
        if (ext != ".png" && ext != ".webp") continue;
        Bitmap b;
        EXPECT_TRUE(decodeImageFile(f.path().string(), b)) << f.path();
        // The rows are packed without padding: exactly width x height x 4 bytes.
        EXPECT_EQ(b.pixels.size(), size_t(b.width) * b.height * 4) << f.path();
        ++checked;
    }
    // Without this a wrong or nearly empty folder would pass, as the loop would have little or
    // nothing to check.
    EXPECT_GT(checked, 100);
}

}  // namespace
