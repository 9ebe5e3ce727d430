#pragma once

#include "documents/PkvVectorDoc.h"

#include <wx/window.h>

namespace Veltrane::TalvekStudio
{

class CVectorGridList;

/// Shows a vector as a graph and, beside it, as a grid of numbers. One of the two can be hidden; paths and peaks have
/// no graph.
class PkvVectorView : public wxWindow, public View, public IVectorView
{
public:
    PkvVectorView(wxWindow* parent, PkvVectorDoc& document);

    void RefreshElements() override;
    void ShowFreemanCodes(bool on) override;

private:
    /// False until the document has its vector.
    bool EnsureGrid();
    void LayoutGrid();
    bool HasGraph() const;

    /// The grid with its margins.
    int GridAreaWidth() const;
    int GraphWidth() const;

    void OnPaint();
    void OnPrint();
    void OnViewGraph();
    void OnViewData();

    PkvVectorDoc& m_document;
    CVectorGridList* m_grid = nullptr;
    bool m_graphShown = false;
    bool m_dataShown = true;
    int m_hiddenGraphWidth = 0; ///< What the frame lost when the graph was hidden.
};

} // namespace Veltrane::TalvekStudio
