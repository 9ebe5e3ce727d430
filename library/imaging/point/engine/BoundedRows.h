#pragma once

#include "imaging/point/engine/PointOperands.h"

namespace Veltrane::Ambrix::IPPEngine
{

/// What a level gives, by where it lies. The bounds count as between, and above wins where they are crossed.
struct ClassValues
{
    uint8_t below;
    uint8_t between;
    uint8_t above;
};

/// Classifies rows of BW8, BW16 or C24 pixels, each of which has a lower and an upper bound of its own.
class BoundedRows
{
public:
    BoundedRows(EImageType type, int width, ClassValues values);

    /// Writes one byte for each pixel. A colour gives 255 if each of its components does, and else 0.
    void Classify(const uint8_t* source, const uint8_t* low, const uint8_t* high, uint8_t* destination) const;

private:
    EImageType m_type;
    int m_width;
    ClassValues m_values;
    WorkRow m_components;
};

} // namespace Veltrane::Ambrix::IPPEngine
