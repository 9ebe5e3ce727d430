#pragma once

// What the fuzz targets share: the input as a file, and as an image.

#include "core/EException.h"
#include "core/EImage.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <unistd.h>

namespace Veltrane::Fuzzing
{

/// The input, written to a file of this process that loaders given a path can read. It goes when the process ends.
inline std::string AsFile(std::span<const uint8_t> bytes)
{
    struct InputFile
    {
        std::string path =
            (std::filesystem::temp_directory_path() / ("ambrix-fuzz-" + std::to_string(getpid()))).string();
        ~InputFile() { std::filesystem::remove(path); }
    };
    static const InputFile file;
    std::ofstream(file.path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.path;
}

/// Runs a call whose refusal of the input is an EException. Anything else that it throws escapes, as a fault.
inline void Refusing(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const Ambrix::EException&)
    {
    }
}

/// The width is the first byte plus one, the rows follow; a last row cut short is padded with zeros.
inline Ambrix::EImageBW8 AsImage(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return {};
    const int width = bytes[0] + 1;
    const auto pixels = bytes.subspan(1);
    const int height = static_cast<int>((pixels.size() + width - 1) / width);
    Ambrix::EImageBW8 image(width, height);
    for (size_t i = 0; i < pixels.size(); ++i)
        *image.PixelAt(static_cast<int>(i % width), static_cast<int>(i / width)) = pixels[i];
    for (size_t i = pixels.size(); i < size_t(width) * height; ++i)
        *image.PixelAt(static_cast<int>(i % width), static_cast<int>(i / width)) = 0;
    return image;
}

/// An image as AsImage reads it back: at most 256 pixels wide.
inline std::string ImageBytes(const Ambrix::EBaseROI& image)
{
    std::string bytes(1, static_cast<char>(image.GetWidth() - 1));
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            bytes += static_cast<char>(*image.PixelAt(x, y));
    return bytes;
}

} // namespace Veltrane::Fuzzing
