#pragma once

#include "barcode/ESymbologies.h"
#include "gauging/ETransition.h"
#include "shapes/ERectangleShape.h"
#include "shapes/EWorldShape.h"

#include <cfloat>

namespace Veltrane::Ambrix
{

namespace BarCodes
{
struct DecodingSettings;
struct Result;
} // namespace BarCodes

/// Reads one bar code.
///
/// The reader is also the outline of the symbol: a rectangle whose X axis runs across the bars. Its first daughter is
/// the reading area, which is sampled when the location is known. A model file holds these two shapes and no settings.
class EBarCode : public ERectangleShape
{
public:
    /// With the standard symbologies enabled, below a world shape of its own.
    EBarCode();
    ~EBarCode() override;
    EBarCode(const EBarCode&) = delete;
    EBarCode& operator=(const EBarCode&) = delete;

    /// @name Settings
    /// @{

    /// Masks of ESymbologies. A mask with the bit of the other family throws EError_Parameter1OutOfRange.
    uint32_t GetStandardSymbologies() const { return m_standardSymbologies; }
    uint32_t GetAdditionalSymbologies() const { return m_additionalSymbologies; }
    void SetStandardSymbologies(uint32_t mask);
    void SetAdditionalSymbologies(uint32_t mask);

    /// The outline already lies on the symbol. Else Read searches the ROI, and moves the outline onto what it finds.
    bool GetKnownLocation() const { return m_knownLocation; }
    void SetKnownLocation(bool known) { m_knownLocation = known; }

    /// The width of a module in pixels is as set here. Else it is estimated from the start and stop patterns.
    bool GetKnownModule() const { return m_knownModule; }
    void SetKnownModule(bool known) { m_knownModule = known; }
    float GetModule() const { return m_module; }
    void SetModule(float pixels) { m_module = pixels; }

    /// A wrong check character fails its symbology, and texts come without their check characters.
    bool GetVerifyChecksum() const { return m_verifyChecksum; }
    void SetVerifyChecksum(bool verify) { m_verifyChecksum = verify; }

    /// The reading area, in fractions of the outline's size and from its centre. It should take in the quiet zones.
    float GetReadingCenterX() const { return m_readingCenter.X; }
    float GetReadingCenterY() const { return m_readingCenter.Y; }
    float GetReadingSizeX() const { return m_readingSize.X; }
    float GetReadingSizeY() const { return m_readingSize.Y; }
    void SetReadingCenter(float x, float y);
    void SetReadingSize(float x, float y);
    /// @}

    /// Measures the bars and tries every enabled symbology on them, in both directions.
    ///
    /// That none decodes is no error. If the bars cannot be measured it throws EError_CouldNotLocateBarCode,
    /// EError_NoEdgesFound, EError_InvalidNumberOfBars, EError_ExtraEdgesFound or the error of a bad ROI, which then is
    /// the status of every symbology.
    void Read(const EROIBW8* roi);

    /// Also gives the best text, or throws the status of the symbology that came furthest.
    void Read(const EROIBW8* roi, std::string& text);

    /// @name Results
    /// The decoding list has the enabled symbologies, best result first. One symbol may decode as several.
    /// @{

    /// The entries of the list, and those of them that decoded.
    uint32_t GetNumEnabledSymbologies() const;
    uint32_t GetNumDecodedSymbologies() const;

    /// The symbology of an entry of the list, decoded or not. Throws EError_Parameter1OutOfRange.
    ESymbologies GetDecodedSymbology(uint32_t index) const;

    /// Any bytes; GS1 fields are separated by the byte 29. Empty for a number that is no symbology. For one that did
    /// not decode it throws EError_SymbologyNotEnabled, EError_UnrecognizedSignature,
    /// EError_IncoherentBarSpaceThickness, EError_InvalidNumberOfBars or EError_InvalidChecksum.
    std::string GetDecodedString(uint32_t symbology) const;

    /// The direction in which the symbol reads, in the current unit: above the reference and up to a turn from it, by
    /// default from minus half a turn. Throws as GetDecodedString does, after it has set the angle.
    void GetDecodedAngle(uint32_t symbology, float& angle, float reference = FLT_MAX) const;

    /// That of the best result. Throws EError_Parameter1OutOfRange if no symbology is enabled.
    void GetDecodedAngle(float& angle) const;
    /// @}

    /// @name As a shape
    /// @{

    /// The reading area follows the outline.
    void SetRectangle(const ERectangle& rectangle) override;

    /// Always the nominal shapes; in EDrawingMode_Actual only after a read that had a location.
    void Draw(EDrawAdapter* adapter, EDrawingMode mode = EDrawingMode_Nominal, bool daughters = false) override;
    void DrawWithModePen(DeviceContext& context, EDrawingMode mode = EDrawingMode_Nominal,
                         bool daughters = false) override;

    /// Moves the outline, with the reading area, or the reading area alone: whichever was grabbed.
    void Drag(int x, int y) override;

    uint32_t GetSignature() const override { return MakeSignature(ModelClass::BarCode); }
    void Serialize(ESerializer& serializer, int version, bool daughters = true) override;
    /// @}

protected:
    std::unique_ptr<EShape> MakeTrialShape() const override { return std::make_unique<EBarCode>(); }

private:
    BarCodes::DecodingSettings GetDecodingSettings() const;
    const BarCodes::Result* FindResult(uint32_t symbology) const;
    std::vector<float> MeasureReadingArea(const EROIBW8& roi);
    void LocateAndDecode(const EROIBW8& roi);

    void PlaceReadingArea();
    void TakeFractionsFromReadingArea();
    void AdoptReadingArea(EShape* stored);

    uint32_t m_standardSymbologies = ESymbologies_Standard;
    uint32_t m_additionalSymbologies = 0;
    bool m_knownLocation = false;
    bool m_knownModule = false;
    bool m_verifyChecksum = false;
    float m_module = 2;
    EPoint m_readingCenter{0, 0};
    EPoint m_readingSize{1.1f, 0.8f};

    std::vector<BarCodes::Result> m_results; ///< Of every symbology, the best first.
    EImageBW8 m_upright;
    ETransition m_edges;
    ERectangleShape m_readingArea;
    EWorldShape m_world;
};

} // namespace Veltrane::Ambrix
