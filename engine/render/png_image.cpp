/*
 * Saves and loads pictures through libpng's simplified interface, whose png_image struct carries
 * size, format and error text. Both directions use RGBA with tightly packed rows, so the pixel
 * vector passes straight to and from the library, and both report failure by returning false plus
 * an optional message.
 */
#include "engine/render/png_image.h"

#include <png.h>

#include <filesystem>

namespace hh {
namespace {

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

bool PngImage::Save(const std::string& path, std::string* error) const {
    // The library gets only a pointer, so the vector must hold exactly width x height x 4 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        SetError(error, "picture has no pixels");
        return false;
    }
    std::error_code ec;
    const std::filesystem::path target(path);
    // An error here is not checked; a missing folder makes the write below fail, which is
    // reported.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // Written beside the target and renamed, so a failed write leaves no broken file.
    const std::string temp = path + ".part";
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width);
    img.height = static_cast<png_uint_32>(height);
    img.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&img, temp.c_str(), 0, rgba.data(), 0, nullptr)) {
        SetError(error, "cannot write " + path + ": " + img.message);
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        SetError(error, "cannot write " + path + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool PngImage::Load(const std::string& path, std::string* error) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        SetError(error, "cannot read " + path + ": " + img.message);
        return false;
    }
    // Set between the two read calls: it selects the conversion to RGBA and fixes what
    // PNG_IMAGE_SIZE returns.
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        SetError(error, "cannot read " + path + ": " + img.message);
        png_image_free(&img);
        return false;
    }
    // Members change only after a full decode, so a failed load keeps the old picture.
    width = static_cast<int>(img.width);
    height = static_cast<int>(img.height);
    rgba = std::move(pixels);
    return true;
}

}  // namespace hh
