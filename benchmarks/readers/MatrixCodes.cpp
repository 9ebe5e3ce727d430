#include "Readers.h"
#include "matrixcode/EMatrixCodeReader.h"

namespace Veltrane::ReadRates
{
namespace
{

Payloads ReadMatrixCode(Ambrix::EROIBW8& image, const std::string&)
{
    constexpr uint32_t kMicrosecondsPerMs = 1000;
    Ambrix::EMatrixCodeReader reader;
    reader.SetTimeOut(kMatrixCodeTimeOutMs * kMicrosecondsPerMs);
    return {reader.Read(&image).GetDecodedString()};
}

const Registration registration(CodeKind::MatrixCode, ReadMatrixCode);

} // namespace
} // namespace Veltrane::ReadRates
