#include "barcode/EBarCode.h"

#include "barcode/internal/decoder/Decoder.h"
#include "core/ESerializer.h"
#include "core/Zarn.h"
#include "core/engine/Checks.h"
#include "geometry/Angles.h"

#include <algorithm>

namespace Veltrane::Ambrix
{

using namespace BarCodes;

EBarCode::EBarCode() : m_results(UniformResults(EError_SymbologyNotEnabled))
{
    Attach(&m_world);
    m_readingArea.Attach(this);
    PlaceReadingArea();
}

EBarCode::~EBarCode() = default;

void EBarCode::SetStandardSymbologies(uint32_t mask)
{
    Check((mask & kAdditionalFamily) == 0, EError_Parameter1OutOfRange);
    m_standardSymbologies = mask;
}

void EBarCode::SetAdditionalSymbologies(uint32_t mask)
{
    Check((mask & kStandardFamily) == 0, EError_Parameter1OutOfRange);
    m_additionalSymbologies = mask;
}

void EBarCode::SetReadingCenter(float x, float y)
{
    m_readingCenter = {x, y};
    PlaceReadingArea();
}

void EBarCode::SetReadingSize(float x, float y)
{
    m_readingSize = {x, y};
    PlaceReadingArea();
}

DecodingSettings EBarCode::GetDecodingSettings() const
{
    return {m_standardSymbologies, m_additionalSymbologies, m_verifyChecksum,
            m_knownModule ? std::optional(m_module) : std::nullopt};
}

uint32_t EBarCode::GetNumEnabledSymbologies() const
{
    const DecodingSettings settings = GetDecodingSettings();
    return std::ranges::count_if(AllSymbologies(), [&](const Symbology& one) { return settings.IsEnabled(one); });
}

uint32_t EBarCode::GetNumDecodedSymbologies() const
{
    return std::ranges::count(m_results, EError_Ok, &Result::status);
}

ESymbologies EBarCode::GetDecodedSymbology(uint32_t index) const
{
    Check(index < GetNumEnabledSymbologies(), EError_Parameter1OutOfRange);
    return m_results[index].symbology->id;
}

const Result* EBarCode::FindResult(uint32_t symbology) const
{
    const auto found = std::ranges::find(m_results, FindSymbology(symbology), &Result::symbology);
    return found == m_results.end() ? nullptr : &*found;
}

std::string EBarCode::GetDecodedString(uint32_t symbology) const
{
    const Result* result = FindResult(symbology);
    if (!result)
        return "";
    Check(result->status == EError_Ok, result->status);
    return m_verifyChecksum ? result->message.data : result->message.text;
}

void EBarCode::GetDecodedAngle(uint32_t symbology, float& angle, float reference) const
{
    const Result* result = FindResult(symbology);
    if (!result)
        return;

    const double lowest = reference == FLT_MAX ? -kHalfTurn : Zarn::ToRadians(reference);
    const double direction = double{m_geometry.GetAngleRadians()} + (result->isReversed ? kHalfTurn : 0);
    const double turnsBeyond = std::ceil((direction - lowest) / kFullTurn) - 1;
    angle = Zarn::FromRadians(static_cast<float>(direction - turnsBeyond * kFullTurn));
    Check(result->status == EError_Ok, result->status);
}

void EBarCode::GetDecodedAngle(float& angle) const
{
    GetDecodedAngle(GetDecodedSymbology(0), angle);
}

void EBarCode::SetRectangle(const ERectangle& rectangle)
{
    ERectangleShape::SetRectangle(rectangle);
    PlaceReadingArea();
}

void EBarCode::Draw(EDrawAdapter* adapter, EDrawingMode mode, bool daughters)
{
    CheckRange(mode, EDrawingMode_Nominal, EDrawingMode_FilteredPoints, EError_Parameter2OutOfRange);
    if (mode != EDrawingMode_Actual || IsMeasured())
        ERectangleShape::Draw(adapter, EDrawingMode_Nominal, daughters);
}

void EBarCode::DrawWithModePen(DeviceContext& context, EDrawingMode mode, bool daughters)
{
    DrawWithColor(context, ShapePens::Green.color, mode, daughters);
}

void EBarCode::Drag(int x, int y)
{
    if (GetDraggedShape() == this)
    {
        ERectangleShape::Drag(x, y);
        PlaceReadingArea();
    }
    else
    {
        m_readingArea.Drag(x, y);
        TakeFractionsFromReadingArea();
    }
}

void EBarCode::Serialize(ESerializer& serializer, int version, bool daughters)
{
    const int firstRead = GetNumDaughters();
    ERectangleShape::Serialize(serializer, version, daughters);
    if (GetNumDaughters() > firstRead && GetDaughter(firstRead)->GetType() == EShapeType_RectangleShape)
        AdoptReadingArea(GetDaughter(firstRead));
    else if (serializer.IsReading())
        PlaceReadingArea();
    SetMeasured(false);
}

void EBarCode::PlaceReadingArea()
{
    ERectangle area = m_readingArea.GetRectangle();
    area.SetCenterXY(m_readingCenter.X * GetSizeX(), m_readingCenter.Y * GetSizeY());
    area.SetSize(m_readingSize.X * GetSizeX(), m_readingSize.Y * GetSizeY());
    m_readingArea.SetRectangle(area);
}

void EBarCode::TakeFractionsFromReadingArea()
{
    if (GetSizeX() == 0 || GetSizeY() == 0)
        return;
    m_readingCenter = {m_readingArea.GetCenterX() / GetSizeX(), m_readingArea.GetCenterY() / GetSizeY()};
    m_readingSize = {m_readingArea.GetSizeX() / GetSizeX(), m_readingArea.GetSizeY() / GetSizeY()};
}

/// A file holds the reading area as a daughter like any other, which is read into a new shape.
void EBarCode::AdoptReadingArea(EShape* stored)
{
    const std::unique_ptr<ERectangleShape> area(static_cast<ERectangleShape*>(stored));
    m_readingArea.SetRectangle(area->GetRectangle());
    for (EShape* daughter : area->GetDaughters())
        daughter->Attach(&m_readingArea);
    TakeFractionsFromReadingArea();
}

} // namespace Veltrane::Ambrix
