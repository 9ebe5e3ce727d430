#pragma once

#include "controls/Layout.h"

#include <string>

class wxButton;
class wxCheckBox;
class wxTextCtrl;
class wxWindow;

namespace Veltrane::TalvekStudio
{

class PkvEInspectFrame;

/// The calibration modes that the camera-model boxes stand for.
enum ModelBox
{
    ModelBox_NoCalibration,
    ModelBox_Inverse,
    ModelBox_Scaled,
    ModelBox_Anisotropic,
    ModelBox_Skewed,
    ModelBox_Tilted,
    ModelBox_Radial,
    ModelBox_Bilinear,
    ModelBox_Quadratic,
    ModelBox_Count
};

/// The controls of the calibration window around its pages: the camera-model boxes, the drawing switches, "Process",
/// and the row that loads model files.
class PkvEInspectDlg
{
public:
    /// Makes the controls as children of `parent`.
    PkvEInspectDlg(PkvEInspectFrame& frame, wxWindow* parent);

    /// The column right of the pages, and the row below them.
    Ui::Item RightColumn() const;
    Ui::Item ModelFileRow() const;

    bool IsInitialised() const { return m_initialised; }
    void SetInitialised() { m_initialised = true; }

    wxButton* ProcessButton() const { return m_process; }

    /// The checked camera-model boxes as calibration modes.
    int CheckedModes() const;
    bool IsChecked(ModelBox box) const;
    void SetChecked(ModelBox box, bool checked);

    /// Checks the boxes of the world's modes, and "Axis" when the world shape is visible.
    void RefreshModelCheckBoxes();

    /// Shows the world grid as "World Grid" says.
    void ApplyWorldGrid();

    /// A click on a camera-model box, after it has toggled itself: keeps the boxes to one category.
    void OnModelBox(ModelBox box);

    /// Runs the processing of the page that is shown.
    void OnProcess();

    /// Asks for a model file and loads it into the world shape, or into the shape of the current tree item.
    void OnLoadModel();
    /// The same, with the file given.
    void LoadModel(const std::string& path);

    /// Shows the world's values on the pages that edit its coefficients.
    void RefreshPages();

private:
    void LoadIntoWorld(const std::string& path);
    void LoadIntoShape(const std::string& path);
    void OnAxis();

    PkvEInspectFrame& m_frame;
    bool m_initialised = false;

    wxCheckBox* m_boxes[ModelBox_Count];
    wxCheckBox* m_worldGrid;
    wxCheckBox* m_axis;
    wxButton* m_process;
    wxButton* m_load;
    wxButton* m_saveAs;
    wxTextCtrl* m_modelPath;
    wxCheckBox* m_includeDaughters;
    wxCheckBox* m_currentShape;
};

} // namespace Veltrane::TalvekStudio
