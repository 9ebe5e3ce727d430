#pragma once

#include "gauging/FittingGauge.h"
#include "gauging/GaugeOf.h"

namespace Veltrane::Ambrix
{

/// A fitting gauge as a shape. Its geometry is the nominal one; while it is measured, the daughters follow the fit.
template <class Shape, class Geometry>
class FittingGaugeOf : public GaugeOf<Shape, FittingGauge>
{
public:
    /// Throws, besides, what CheckWorkload throws, before it changes anything but the measured state.
    void Measure(const EROIBW8* roi) override
    {
        SetMeasured(false);
        m_measured = this->m_geometry;
        this->UpdateTransform();
        SetMeasured(this->SampleAndFit(*this, roi));
    }

    void CheckWorkload() const override { this->CheckWork(*this); }

    /// An index that names no position is selected all the same, and nothing is measured.
    void MeasureSample(const EROIBW8* roi, int index) override
    {
        this->m_selectedSample = index;
        this->UpdateTransform();
        if (const auto place = this->Locate(index))
            this->MeasureAt(*this, roi, *place);
    }

    void SetMeasured(bool on, bool daughters = false) override
    {
        if (!on && this->IsMeasured())
            m_measured = this->m_geometry;
        Shape::SetMeasured(on, daughters);
    }

    EFrame& GetFrame() override { return this->IsMeasured() ? m_measured : this->m_geometry; }

    void Scale(float factor, bool daughters = false) override
    {
        this->ScaleSampling(factor);
        Shape::Scale(factor, daughters);
    }

    /// The tolerance handles come last, after those of the shape and of the daughters.
    bool HitTest(bool daughters = true) override
    {
        if (Shape::HitTest(daughters))
            return true;
        if (this->IsDragable() && this->PassesWorldFilter())
            for (const FittingGauge::ToleranceHandle& handle : this->GetToleranceHandles())
                if (this->TryGrab(this->MakeHandle(handle.kind, handle.point)))
                    return true;
        return false;
    }

protected:
    FittingGaugeOf(int numEdges, const Gauge_PImpl::MinCounts& minNumFitSamples)
        : GaugeOf<Shape, FittingGauge>(std::in_place, numEdges, minNumFitSamples), m_measured(this->m_geometry)
    {
    }

    /// The fit, or the nominal geometry without one.
    const Geometry& GetResult() const { return this->IsMeasured() ? m_measured : this->m_geometry; }

    /// What the label tells of.
    const Geometry& GetLabeledGeometry() const
    {
        return this->HasBehavior(EShapeBehavior_LabelMeasured) ? GetResult() : this->m_geometry;
    }

    /// The nominal shape and its handles, without the label.
    void DrawUnlabeledShape(EDrawAdapter& adapter)
    {
        const UnlabeledPelk unlabeled(*this);
        Shape::DrawShape(adapter, EDrawingMode_Nominal);
    }

    void DrawQuadrilateral(EDrawAdapter& adapter, const std::array<EPoint, 4>& corners) const
    {
        for (size_t corner = 0; corner < corners.size(); ++corner)
            this->DrawOutline(adapter, corners[corner], corners[(corner + 1) % corners.size()]);
    }

    /// The start of the gauge's record, as SerializeAround. It drops the measurement, in both directions.
    int SerializeGauge(ESerializer& serializer, int version, bool daughters)
    {
        return this->SerializeAround(serializer, version, [&] {
            Shape::Serialize(serializer, version, daughters);
            SetMeasured(false);
        });
    }

    Geometry m_measured;

private:
    class UnlabeledPelk
    {
    public:
        explicit UnlabeledPelk(EShape& shape) : m_shape(shape), m_wasLabeled(shape.IsLabeled())
        {
            shape.SetLabeled(false);
        }
        ~UnlabeledPelk() { m_shape.SetLabeled(m_wasLabeled); }
        UnlabeledPelk(const UnlabeledPelk&) = delete;
        UnlabeledPelk& operator=(const UnlabeledPelk&) = delete;

    private:
        EShape& m_shape;
        bool m_wasLabeled;
    };
};

} // namespace Veltrane::Ambrix
