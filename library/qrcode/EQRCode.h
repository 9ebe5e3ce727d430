#pragma once

#include "qrcode/EQRCodeDecodedStream.h"
#include "qrcode/EQRCodeGeometry.h"

namespace Veltrane::Ambrix
{

class DeviceContext;

/// One QR code that a read found. It is a value, and stays valid after the next read.
class EQRCode
{
public:
    /// An empty code, not reliable; and one as the reader makes it.
    EQRCode() = default;
    EQRCode(EQRCodeModel model, int version, EQRCodeLevel level, EQRCodeGeometry geometry,
            EQRCodeDecodedStream decodedStream, float unusedErrorCorrection)
        : m_model(model), m_version(version), m_level(level), m_geometry(std::move(geometry)),
          m_decodedStream(std::move(decodedStream)), m_unusedErrorCorrection(unusedErrorCorrection)
    {
    }

    /// Model 1 or Model 2.
    EQRCodeModel GetModel() const { return m_model; }

    /// 1 to 40, in Model 1 to 14. A side has 4 x version + 17 modules.
    int GetVersion() const { return m_version; }

    /// The error-correction level, where the symbol lies, and what it says.
    EQRCodeLevel GetLevel() const { return m_level; }
    const EQRCodeGeometry& GetGeometry() const { return m_geometry; }
    const EQRCodeDecodedStream& GetDecodedStream() const { return m_decodedStream; }

    /// 1 if no codeword was wrong, 0 if every block used its whole capacity, -1 if the code is not reliable.
    float GetUnusedErrorCorrection() const { return m_unusedErrorCorrection; }

    /// False if the symbol could not be corrected or its data are malformed. The stream may then be wrong.
    bool IsReliable() const { return m_unusedErrorCorrection >= 0; }

    /// The origin, in its top image, of the ROI that was read.
    int GetRoiOrgX() const { return m_geometry.GetRoiOrgX(); }
    int GetRoiOrgY() const { return m_geometry.GetRoiOrgY(); }

    /// Draws the lines between the modules, where they lie in the top image: Draw in magenta, DrawGrid with the current
    /// pen. A point appears at (point + pan) x zoom, in the middle of its magnified pixel. A zoomY of 0 means zoomX.
    void Draw(DeviceContext& context, float zoomX = 1, float zoomY = 0, float panX = 0, float panY = 0) const;
    void DrawGrid(DeviceContext& context, float zoomX = 1, float zoomY = 0, float panX = 0, float panY = 0) const;

    /// Tells its listener when the code is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    EQRCodeModel m_model = EQRCodeModel_Model2;
    int m_version = 0;
    EQRCodeLevel m_level = EQRCodeLevel_L;
    EQRCodeGeometry m_geometry;
    EQRCodeDecodedStream m_decodedStream;
    float m_unusedErrorCorrection = -1;
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix
