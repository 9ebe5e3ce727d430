#pragma once

#include "operations/transforms/TransformDialog.h"

#include <array>

namespace Veltrane::TalvekStudio
{

/// Registers an image by two or three pairs of pivots. The user drags them over the source, and over a preview in the
/// destination's view.
class PkvEImgRegisterDlg : public TransformDialog
{
public:
    static constexpr int kMaxPivots = 3;

    enum Side
    {
        kSource,
        kDestination
    };

    explicit PkvEImgRegisterDlg(const WindowSite& site);

    /// @name For the image view; positions are in the image that it shows
    /// @{
    int PivotCount() const;
    wxRealPoint GetPivot(Side side, int index) const;
    void MovePivot(Side side, int index, wxRealPoint position);
    /// @}

    void OnImageChanged() override;

private:
    /// The edit shows it rounded.
    struct Coordinate
    {
        float value = 0;
        CFloatEdit* edit = nullptr;
    };

    struct Pivot
    {
        Coordinate x, y;
    };

    void Execute() override;
    void OnActivated() override;
    void OnClosing() override;
    void OnSourceChanged(PkvImgDoc* previous) override;
    void OnDestinationChanged(PkvImgDoc* previous) override;

    Ui::Item CreatePivotEdits(Side side);
    void OnModeChanged();
    void ResetPivots();
    void ShowPivots();
    wxRealPoint OriginInView(Side side) const;

    /// X and Y of each pivot in use, those of the source first.
    std::vector<float> Coordinates() const;
    int InterpolationBits() const;
    template <class Roi>
    void Register(const Roi* source, Roi* destination) const;

    void ShowPoints();
    void ShowPreview();
    void HidePreview(PkvImgDoc* document);
    void UpdatePreview();
    template <class Pixel>
    void RenderPreview(Ambrix::EImage<Pixel>& preview);

    std::array<std::array<Pivot, kMaxPivots>, 2> m_pivots;
    Ui::RadioGroup m_mode;
    wxCheckBox* m_allowScaling;
    wxChoice* m_interpolation;
    Ambrix::EImageBW8 m_greyPreview;
    Ambrix::EImageC24 m_colorPreview;
};

} // namespace Veltrane::TalvekStudio
