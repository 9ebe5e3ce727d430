#pragma once

#include "documents/drawing/WxDeviceContext.h"
#include "documents/lists/IDCAdapter.h"

#include <wx/dc.h>

#include <memory>
#include <optional>

namespace Veltrane::AbxVeraZizovi
{

/// The adapter over a device context that somebody else owns. A key that the palette lacks selects nothing.
class HDCAdapter : public IDCAdapter
{
public:
    explicit HDCAdapter(wxDC& dc) : m_context(dc), m_drawAdapter(m_context) {}

    /// For what the interface does not offer.
    wxDC& GetDC() const { return m_context.GetDC(); }
    WxDeviceContext& GetDeviceContext() { return m_context; }

    Ambrix::EGDIDrawAdapter* GetDrawAdapter() override { return &m_drawAdapter; }
    void SelectPen(const Ambrix::Pen& pen) override;
    void SelectIndexedPen(int index) override;
    void SelectColourPen(int key) override;
    void RestorePen() override;
    void SelectColourBrush(int key) override;
    void RestoreBrush() override;

private:
    WxDeviceContext m_context;
    Ambrix::EGDIDrawAdapter m_drawAdapter;
    std::optional<Ambrix::Pen> m_savedPen;
    std::optional<Ambrix::Brush> m_savedBrush;
};

/// The adapter that owns its device context: with a paint context, its end is the end of the paint.
/// The pointer is the first base so that the context outlives the adapter over it.
class wxDCAdapter : private std::unique_ptr<wxDC>, public HDCAdapter
{
public:
    explicit wxDCAdapter(std::unique_ptr<wxDC> dc) : std::unique_ptr<wxDC>(std::move(dc)), HDCAdapter(*get()) {}
};

} // namespace Veltrane::AbxVeraZizovi
