#include "Samples.h"

#include <iconv.h>

#include <fstream>
#include <sstream>

namespace Veltrane::ReadRates
{
namespace
{

constexpr std::size_t kEanDigits = 13;

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

/// Empty if the bytes are no text in that character set.
std::string ToUtf8(std::string bytes, const char* characterSet)
{
    const iconv_t converter = iconv_open("UTF-8", characterSet);
    if (converter == reinterpret_cast<iconv_t>(-1)) // NOLINT(performance-no-int-to-ptr): how iconv_open fails
        return {};
    std::string text(4 * bytes.size(), '\0');
    char *input = bytes.data(), *output = text.data();
    std::size_t inputLeft = bytes.size(), outputLeft = text.size();
    iconv(converter, &input, &inputLeft, &output, &outputLeft);
    iconv_close(converter);
    text.resize(inputLeft == 0 ? text.size() - outputLeft : 0);
    return text;
}

} // namespace

std::vector<CodeKind> Sample::Kinds() const
{
    if (!HoldsCode())
        return {CodeKind::BarCode, CodeKind::MatrixCode, CodeKind::QRCode};
    return {symbology.starts_with("QR") ? CodeKind::QRCode
            : symbology == "DataMatrix" ? CodeKind::MatrixCode
                                        : CodeKind::BarCode};
}

bool Sample::Matches(const std::string& read) const
{
    if (!HoldsCode())
        return false;
    if (symbology == "Codabar" && payload.size() > 2 && read == payload.substr(1, payload.size() - 2))
        return true;
    return read == payload || (symbology.ends_with("+AddOn") && read == payload.substr(0, kEanDigits)) ||
           ToUtf8(read, "ISO-8859-1") == payload || ToUtf8(read, "CP932") == payload;
}

std::vector<Sample> LoadSamples(const std::filesystem::path& list)
{
    std::ifstream file(list);
    std::string line;
    if (!std::getline(file, line))
        throw std::runtime_error("Cannot read " + list.string());

    std::vector<Sample> samples;
    while (std::getline(file, line))
    {
        std::istringstream row(line);
        std::string name, symbology, hex;
        for (std::string* field : {&name, &symbology, &hex})
            std::getline(row, *field, '\t');
        if (!name.empty())
            samples.push_back({list.parent_path() / name, symbology, FromHex(hex)});
    }
    return samples;
}

} // namespace Veltrane::ReadRates
