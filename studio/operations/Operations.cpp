#include "operations/Operations.h"

#include "operations/color/PkvColorTransform.h"
#include "operations/color/PkvEColorGetSetComponentFrame.h"
#include "operations/color/PkvEColorLookUpFrame.h"
#include "operations/color/PkvEColorSetGainOffsetDlg.h"
#include "operations/color/PkvEImgColorWhiteBalance.h"
#include "operations/filters/PkvEImgColorThresholdDlg.h"
#include "operations/filters/PkvEImgConvolutionDlg.h"
#include "operations/filters/PkvEImgEqualizeDlg.h"
#include "operations/filters/PkvEImgMorphologyDlg.h"
#include "operations/filters/PkvEImgScaleRotateDlg.h"
#include "operations/filters/ScaleRotateViewTool.h"
#include "operations/measures/ContourViewTool.h"
#include "operations/measures/PkvEImgThrFrame.h"
#include "operations/measures/ProfileViewTool.h"
#include "operations/measures/ProjectionViewTool.h"
#include "operations/point/PkvEImgArithLogicOpDlg.h"
#include "operations/point/PkvEImgGainOffsetDlg.h"
#include "operations/point/PkvEImgUniformizeDlg.h"
#include "operations/transforms/PkvEImgRegisterDlg.h"
#include "operations/transforms/PkvEImgSetCircleWarpDlg.h"
#include "operations/transforms/RegistrationViewTool.h"
#include "operations/transforms/RingWarpViewTool.h"

namespace Veltrane::TalvekStudio
{

void RegisterOperations(WindowTable& table)
{
    table.Add<PkvEImgGainOffsetDlg>(WindowKind::GainOffset);
    table.Add<PkvEImgArithLogicOpDlg>(WindowKind::ArithLogic);
    table.Add<PkvEImgUniformizeDlg>(WindowKind::Uniformize);

    table.Add<PkvEImgConvolutionDlg>(WindowKind::Convolution);
    table.Add<PkvEImgMorphologyDlg>(WindowKind::Morphology);
    table.Add<PkvEImgEqualizeDlg>(WindowKind::Equalize);
    table.Add<PkvEImgScaleRotateDlg>(WindowKind::ScaleRotate);
    AddViewTool<ScaleRotateViewTool>(table, ViewToolKind::ScaleRotate);

    table.Add<PkvEImgRegisterDlg>(WindowKind::Register);
    AddViewTool<RegistrationViewTool>(table, ViewToolKind::Registration);
    table.Add<PkvEImgSetCircleWarpDlg>(WindowKind::RingWarp);
    AddViewTool<RingWarpViewTool>(table, ViewToolKind::RingWarp);

    table.Add<PkvEImgContourDlg>(WindowKind::Contour);
    AddViewTool<ContourViewTool>(table, ViewToolKind::Contour);
    table.Add<PkvEImgProfileDlg>(WindowKind::Profile);
    AddViewTool<ProfileViewTool>(table, ViewToolKind::Profile);
    table.Add<PkvEImgProjectionDlg>(WindowKind::Projection);
    AddViewTool<ProjectionViewTool>(table, ViewToolKind::Projection);
    table.Add<PkvEImgThrFrame>(WindowKind::Threshold);

    table.Add<PkvEColorLookUpFrame>(WindowKind::ColorLookup);
    table.Add<PkvEColorGetSetComponentFrame>(WindowKind::ColorComponent);
    table.Add<PkvEColorSetGainOffsetDlg>(WindowKind::ColorGainOffset);
    table.Add<PkvEImgColorWhiteBalance>(WindowKind::WhiteBalance);
    table.Add<PkvColorTransform>(WindowKind::ColorConversion);
    table.Add<PkvEImgColorThresholdDlg>(WindowKind::ColorThreshold);
}

} // namespace Veltrane::TalvekStudio
