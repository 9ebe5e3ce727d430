#include "imaging/filters/EKernel.h"

#include "core/engine/Checks.h"

#include <cmath>
#include <limits>
#include <new>
#include <string>

namespace Veltrane::Ambrix
{
namespace
{

std::vector<float> OuterProduct(std::initializer_list<float> taps)
{
    std::vector<float> coefficients;
    for (const float row : taps)
        for (const float column : taps)
            coefficients.push_back(row * column);
    return coefficients;
}

/// A square, row by row.
std::vector<float> PredefinedCoefficients(int type)
{
    switch (type)
    {
    case EKernelType_Pattern1: return {0, 0, 0, -1, 1, -1, 1, 1, 1};
    case EKernelType_Pattern2: return {0, 0, 0, -1, 0, -1, 1, 1, 1};
    case EKernelType_SobelX: return {-1, 0, 1, -2, 0, 2, -1, 0, 1};
    case EKernelType_SobelY: return {-1, -2, -1, 0, 0, 0, 1, 2, 1};
    case EKernelType_PrewittX: return {-1, 0, 1, -1, 0, 1, -1, 0, 1};
    case EKernelType_PrewittY: return {-1, -1, -1, 0, 0, 0, 1, 1, 1};
    case EKernelType_GradientX: return {0, 0, 0, -1, 0, 1, 0, 0, 0};
    case EKernelType_GradientY: return {0, -1, 0, 0, 0, 0, 0, 1, 0};
    case EKernelType_LaplacianX: return {0, 0, 0, 1, -2, 1, 0, 0, 0};
    case EKernelType_LaplacianY: return {0, 1, 0, 0, -2, 0, 0, 1, 0};
    case EKernelType_Laplacian4: return {0, 1, 0, 1, -4, 1, 0, 1, 0};
    case EKernelType_Laplacian8: return {1, 1, 1, 1, -8, 1, 1, 1, 1};
    case EKernelType_Highpass1: return {0, -1, 0, -1, 5, -1, 0, -1, 0};
    case EKernelType_Highpass2: return {-1, -1, -1, -1, 9, -1, -1, -1, -1};
    case EKernelType_Lowpass2: return {1, 1, 1, 1, 0, 1, 1, 1, 1};
    case EKernelType_Pattern3:
    case EKernelType_Lowpass1:
    case EKernelType_Uniform3x3: return OuterProduct({1, 1, 1});
    case EKernelType_Uniform5x5: return OuterProduct({1, 1, 1, 1, 1});
    case EKernelType_Uniform7x7: return OuterProduct({1, 1, 1, 1, 1, 1, 1});
    case EKernelType_Lowpass3:
    case EKernelType_Gaussian3x3: return OuterProduct({1, 2, 1});
    case EKernelType_Gaussian5x5: return OuterProduct({1, 4, 6, 4, 1});
    case EKernelType_Gaussian7x7: return OuterProduct({1, 6, 15, 20, 15, 6, 1});
    default: Throw(EError_Parameter1OutOfRange);
    }
}

} // namespace

EKernel::EKernel(int type) : m_coefficients(PredefinedCoefficients(type))
{
    m_sizeX = m_sizeY = static_cast<int16_t>(std::sqrt(m_coefficients.size()));
    if (type <= EKernelType_Pattern3)
    {
        m_gain = 0;
        m_rectifier = EKernelRectifier_DoNotRectify;
    }
}

void EKernel::SetSize(int16_t sizeX, int16_t sizeY)
{
    Check(sizeX >= 0, EError_Parameter1OutOfRange);
    Check(sizeY >= 0, EError_Parameter2OutOfRange);

    const auto count = static_cast<uint32_t>(sizeX * sizeY);
    Reserve(count);
    m_coefficients.assign(count, 1.0f);
    m_sizeX = sizeX;
    m_sizeY = sizeY;
}

void EKernel::SetSizeX(int16_t sizeX)
{
    SetSize(sizeX, m_sizeY);
}

void EKernel::SetSizeY(int16_t sizeY)
{
    Check(sizeY >= 0, EError_Parameter1OutOfRange);
    SetSize(m_sizeX, sizeY);
}

void EKernel::Reserve(uint32_t count)
{
    constexpr uint32_t kMostCoefficients = std::numeric_limits<int>::max() / sizeof(float);
    if (count > kMostCoefficients)
        throw EException(EError_InvalidKernelSize, std::to_string(count) +
                                                       " coefficients would take more than the 2 GB that the library "
                                                       "allows for a block - Use a kernel of at most " +
                                                       std::to_string(kMostCoefficients) + " coefficients");
    try
    {
        m_coefficients.reserve(count);
    }
    catch (const std::bad_alloc&)
    {
        Throw(EError_NotEnoughMemory);
    }
}

void EKernel::SetGain(float gain)
{
    Check(std::isfinite(gain), EError_Parameter1OutOfRange);
    m_gain = gain;
}

float EKernel::GetKernelData(int column, int row) const
{
    return m_coefficients[CheckedIndex(column, row)];
}

void EKernel::GetKernelData(int column, int row, float& value) const
{
    value = GetKernelData(column, row);
}

void EKernel::SetKernelData(int column, int row, float value)
{
    Check(std::isfinite(value), EError_Parameter3OutOfRange);
    m_coefficients[CheckedIndex(column, row)] = value;
}

size_t EKernel::CheckedIndex(int column, int row) const
{
    Check(m_coefficients.capacity() > 0, EError_KernelNotAllocated);
    CheckRange(column, 0, m_sizeX - 1, EError_Parameter1OutOfRange);
    CheckRange(row, 0, m_sizeY - 1, EError_Parameter2OutOfRange);
    return column + row * m_sizeX;
}

} // namespace Veltrane::Ambrix
