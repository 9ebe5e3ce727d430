#pragma once

#include "core/EVector.h"
#include "framework/Broadcaster.h"
#include "platform/Document.h"
#include "platform/StudioState.h"

namespace Veltrane::AbxVeraZizovi
{
class VectorHandler;
}

namespace Veltrane::TalvekStudio
{

/// What a vector document asks of its view.
class IVectorView
{
public:
    virtual ~IVectorView() = default;

    /// Shows the vector's present elements.
    virtual void RefreshElements() = 0;
    virtual void ShowFreemanCodes(bool on) = 0;
};

/// An open vector. The elements belong to the vector list's entry of the same name, which the document observes, and
/// removes when it closes.
class PkvVectorDoc : public Document, public AbxVeraZizovi::IObserver
{
public:
    ~PkvVectorDoc() override;

    /// Binds the document to the vector of that name, and counts it. Throws VeraZizoviException if there is none.
    void AttachVector(const std::string& name);

    /// Its name in the script.
    const std::string& GetName() const { return m_name; }
    AbxVeraZizovi::VectorHandler* GetVectorHandler() const;

    /// VectorType_Any until the document is attached.
    VectorTypeFlag GetVectorType() const { return m_type; }

    /// Null for a vector of another class.
    template <class Vector = Ambrix::EVector>
    Vector* GetVector() const
    {
        return dynamic_cast<Vector*>(m_vector);
    }

    /// Call it after filling the vector: shows the number of elements in the title, and the elements in the view.
    void UpdateTitle();

    /// Titles the grey levels of a BW8 path as directions, or as levels again.
    void ShowFreemanCodes(bool on);

    /// Does nothing unless the vector is a path.
    void SetClosed(bool closed);

    bool OnNewDocument() override;
    bool ConfirmClose() override;
    void OnNotify(AbxVeraZizovi::Broadcaster* source, AbxVeraZizovi::EventCode code, const std::string& text) override;

private:
    std::string m_name;
    VectorTypeFlag m_type = VectorType_Any;
    Ambrix::EVector* m_vector = nullptr;
};

/// The open vector documents, the oldest first.
std::vector<PkvVectorDoc*> VectorDocuments();

} // namespace Veltrane::TalvekStudio
