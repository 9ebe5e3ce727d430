#pragma once

#include "Widgets/handlers/bases/FunctionHandler.h"

namespace Veltrane::Ambrix
{
class EBaseROI;
class EVector;
} // namespace Veltrane::Ambrix

namespace Veltrane::AbxVeraZizovi
{

/// Computes the statistics that the user switched on, and records each one that ran.
class StatisticsHandler : public FunctionHandler
{
public:
    void Run(bool record) override;

protected:
    using FunctionHandler::FunctionHandler;

    virtual ImageType GetComputedType() const = 0;
    virtual void ComputeStatistics(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask, bool record) = 0;

    /// The method's name in C++ and C#, and that of Visual Basic, which has a name of its own for the masked call.
    MethodNames Methods(const std::string& method, const std::string& basic, const std::string& basicMasked);
};

/// The statistics of a grey image: extremes, average, variance, deviation, counts by levels and gravity centre.
struct ExtremePixel;

class GrayScaleStatsHandler : public StatisticsHandler
{
public:
    explicit GrayScaleStatsHandler(const std::string& name);

    bool IsPropertyEnabled(const PropertyKey& key) override;

protected:
    ImageType GetComputedType() const override { return ImageType::BW8; }
    void ComputeStatistics(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask, bool record) override;

private:
    void ComputePixelMin(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask, bool record);
    void ComputePixelMax(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask, bool record);
    void ComputeExtremePixel(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask, bool record,
                             const ExtremePixel& extreme);
    void ComputeAverage(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask, bool record);
    void ComputePixelStat(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask, bool record);
    void ComputeVariance(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask, bool record);
    void ComputeStdDev(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask, bool record);
    void ComputePixelCount(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask, bool record);
    void ComputeGravityCenter(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask, bool record);

    bool IsOn(const char* switchKey) { return GetProperty(switchKey).flag; }
    void Record(const MethodNames& methods, ArgumentKeys keys);
};

/// The statistics of a colour image, by channel and by pair of channels.
class ColorStatsHandler : public StatisticsHandler
{
public:
    explicit ColorStatsHandler(const std::string& name);

    bool IsPropertyEnabled(const PropertyKey& key) override;

protected:
    ImageType GetComputedType() const override { return ImageType::C24; }
    void ComputeStatistics(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask, bool record) override;

private:
    void ComputeAverage(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask);
    void ComputeVariance(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask);
    void ComputeStdDev(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask);
    void RecordAverage();
    void RecordVariance();
    void RecordStdDev();
};

/// The 256-bin histogram of a grey image, into a vector of the studio.
class HistogramHandler : public FunctionHandler
{
public:
    explicit HistogramHandler(const std::string& name);

    /// Only the source until a source is chosen.
    bool IsPropertyEnabled(const PropertyKey& key) override;
    void Run(bool record) override;

private:
    void ComputeHistogram(Ambrix::EBaseROI* source, Ambrix::EBaseROI* mask, Ambrix::EVector* vector);
};

} // namespace Veltrane::AbxVeraZizovi
