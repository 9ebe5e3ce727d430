#pragma once

#include "core/DestroyNotifier.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Veltrane::Ambrix
{

/// What becomes of a signed weighted sum before it is limited to 0..255.
enum EKernelRectifier : int
{
    EKernelRectifier_DoNotRectify = 0, ///< Nothing, so that negative sums give 0.
    EKernelRectifier_KeepNegative = 1, ///< It is negated.
    EKernelRectifier_KeepPositive = 2, ///< The same as DoNotRectify.
    EKernelRectifier_Absolute = 3
};

/// The predefined convolutions. Sobel, Prewitt, Roberts, Gradient, Uniform and Gaussian are not one linear kernel of a
/// fixed size, so no EKernel can be made of them.
enum EKernelType : int
{
    EKernelType_Pattern1 = 1, ///< The three patterns have a gain of 0: they give black until another is set.
    EKernelType_Pattern2 = 2,
    EKernelType_Pattern3 = 3,
    EKernelType_SobelX = 4,
    EKernelType_SobelY = 5,
    EKernelType_PrewittX = 6,
    EKernelType_PrewittY = 7,
    EKernelType_Laplacian4 = 8,
    EKernelType_Laplacian8 = 9,
    EKernelType_Lowpass1 = 10,
    EKernelType_Lowpass2 = 11,
    EKernelType_Lowpass3 = 12,
    EKernelType_Highpass1 = 13,
    EKernelType_Highpass2 = 14,
    EKernelType_Sobel = 15,
    EKernelType_Prewitt = 16,
    EKernelType_Roberts = 17,
    EKernelType_Uniform3x3 = 18,
    EKernelType_Gaussian3x3 = 19,
    EKernelType_Uniform5x5 = 20,
    EKernelType_Gaussian5x5 = 21,
    EKernelType_Gaussian7x7 = 22,
    EKernelType_Uniform7x7 = 23,
    EKernelType_LaplacianX = 24,
    EKernelType_LaplacianY = 25,
    EKernelType_Gradient = 26,
    EKernelType_GradientX = 27,
    EKernelType_GradientY = 28,
    EKernelType_Uniform = 29,
    EKernelType_Gaussian = 30
};

/// A convolution kernel for ZarnImage::ConvolKernel: a rectangle of coefficients, and the settings that turn a weighted
/// sum into a pixel. The coefficient at (SizeX / 2, SizeY / 2) lies on the pixel that is computed.
class EKernel
{
public:
    /// A kernel of 0 x 0 coefficients.
    EKernel() = default;

    /// The predefined kernel of an EKernelType. Throws EError_Parameter1OutOfRange for a code that has none.
    explicit EKernel(int type);

    EKernel(const EKernel&) = default;
    EKernel& operator=(const EKernel&) = default;
    virtual ~EKernel() = default;

    /// @name Size
    /// A setter makes every coefficient 1. It throws the out-of-range error of a negative size,
    /// EError_InvalidKernelSize for more coefficients than the 2 GB that the library allows for a block, or
    /// EError_NotEnoughMemory, and then changes nothing.
    /// @{
    int16_t GetSizeX() const { return m_sizeX; }
    int16_t GetSizeY() const { return m_sizeY; }
    void SetSize(int16_t sizeX, int16_t sizeY);
    void SetSizeX(int16_t sizeX);
    void SetSizeY(int16_t sizeY);
    /// @}

    /// Makes room for that many coefficients. Throws EError_InvalidKernelSize beyond 2 GB, or EError_NotEnoughMemory.
    void Reserve(uint32_t count);

    /// @name Coefficients
    /// Throw EError_KernelNotAllocated if the kernel never had any, else the out-of-range error of the column or row,
    /// or of a value that is not finite.
    /// @{
    float GetKernelData(int column, int row) const;
    void GetKernelData(int column, int row, float& value) const;
    void SetKernelData(int column, int row, float value);
    /// @}

    /// The factor of the weighted sum, which is also divided by the sum of the coefficients unless that is 0. One that
    /// is not finite throws EError_Parameter1OutOfRange.
    float GetGain() const { return m_gain; }
    void SetGain(float gain);

    /// Its low 16 bits, read as a signed number, are added to the rounded sum before the rectifier acts.
    int GetOffset() const { return m_offset; }
    void SetOffset(int offset) { m_offset = offset; }

    /// Any number is stored. One that names no rectifier is refused when the kernel is applied.
    EKernelRectifier GetRectifier() const { return m_rectifier; }
    void SetRectifier(EKernelRectifier rectifier) { m_rectifier = rectifier; }

    /// Its low byte is the level of every pixel outside the source.
    int GetOutsideValue() const { return m_outsideValue; }
    void SetOutsideValue(int value) { m_outsideValue = value; }

    /// Tells its listener when the kernel is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    size_t CheckedIndex(int column, int row) const;

    int16_t m_sizeX = 0;
    int16_t m_sizeY = 0;
    float m_gain = 1;
    int m_offset = 0;
    EKernelRectifier m_rectifier = EKernelRectifier_KeepPositive;
    int m_outsideValue = 0;
    std::vector<float> m_coefficients; ///< Row by row.
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix
