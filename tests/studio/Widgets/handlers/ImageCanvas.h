#pragma once

#include "core/drawing/ImageDC.h"
#include "documents/lists/IDCAdapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Veltrane::Testing
{

/// Draws an overlay into a colour image, as the image view draws it on the screen.
class ImageCanvas final : public AbxVeraZizovi::IDCAdapter
{
public:
    ImageCanvas(int width, int height)
        : m_image(width, height), m_context(Ambrix::Zarn::CreateImageDC(&m_image)), m_adapter(*m_context)
    {
    }

    Ambrix::EGDIDrawAdapter* GetDrawAdapter() override { return &m_adapter; }
    void SelectPen(const Ambrix::Pen& pen) override
    {
        m_pens.push_back(m_context->GetSelection().pen);
        m_context->SetPen(pen);
    }
    void SelectIndexedPen(int) override { SelectPen({Ambrix::kWhiteColor}); }
    void SelectColourPen(int) override { SelectPen({Ambrix::kWhiteColor}); }
    void RestorePen() override
    {
        m_context->SetPen(m_pens.back());
        m_pens.pop_back();
    }
    void SelectColourBrush(int) override {}
    void RestoreBrush() override {}

    /// The drawing, once every pen that was selected has been restored.
    Ambrix::EImageC24 Finish()
    {
        EXPECT_TRUE(m_pens.empty());
        Ambrix::Zarn::ReleaseImageDC(&m_image, std::move(m_context));
        return m_image;
    }

private:
    Ambrix::EImageC24 m_image;
    std::unique_ptr<Ambrix::DeviceContext> m_context;
    Ambrix::EGDIDrawAdapter m_adapter;
    std::vector<Ambrix::Pen> m_pens;
};

} // namespace Veltrane::Testing
