#pragma once

#include "core/EVector.h"
#include "documents/lists/ObjectTypes.h"
#include "framework/Broadcaster.h"
#include "framework/IValueListProvider.h"
#include "framework/VeraZizoviException.h"

namespace Veltrane::AbxVeraZizovi
{

/// Owns one named vector, and passes on to its views what the tool that fills it reports. Its result list is empty.
class VectorHandler : public IValueListProvider, public IObserver, public Broadcaster
{
public:
    VectorHandler(std::string name, VectorType type, std::unique_ptr<Ambrix::EVector> vector)
        : m_name(std::move(name)), m_type(type), m_vector(std::move(vector))
    {
    }

    VectorType GetType() const { return m_type; }
    Ambrix::EVector* GetVector() const { return m_vector.get(); }

    void OnNotify(Broadcaster*, EventCode code, const std::string& text) override { Notify(code, text); }

    std::string GetTitle() override { return m_name; }
    StringList GetDetailColumnNames() override { throw NoDetailList(); }
    ValueRows GetDetailRows() override { throw NoDetailList(); }
    void SetVisibleColumns(const StringList&) override {}
    void SetCheckedDrawingOptions(const StringList&) override {}
    void SortBy(const std::string&) override {}

private:
    static VeraZizoviException NoDetailList() { return VeraZizoviException("Not Implemented!"); }

    std::string m_name;
    VectorType m_type;
    std::unique_ptr<Ambrix::EVector> m_vector;
};

} // namespace Veltrane::AbxVeraZizovi
