#pragma once

#include "blob/classic/ECodedImageRecords.h"
#include "core/engine/MappedAllocator.h"

#include <vector>

namespace Veltrane::Ambrix::ClassicBlob
{

/// The runs of an image's objects, which go back to the system with the encoding however large it was.
using RunList = std::vector<ECodedImageRun, MappedAllocator<ECodedImageRun>>;

/// The objects of an encoding. They are stored by number, and linked in a ring in the order of the selection.
class ObjectList
{
public:
    /// Takes objects that are numbered by their index, in that order and unselected. Their addresses stay.
    void Assign(std::vector<ECodedImageObject> objects);

    int Count() const { return static_cast<int>(m_objects.size()); }
    int SelectedCount() const { return m_selectedCount; }

    const ECodedImageObject* Find(int number) const;
    const ECodedImageObject* First() const { return Find(m_links.back().next); }
    const ECodedImageObject* Next(const ECodedImageObject& object) const;

    /// The objects in list order. Valid until the selection changes.
    const std::vector<const ECodedImageObject*>& InOrder() const;

    void Select(const ECodedImageObject& object);
    void Unselect(const ECodedImageObject& object);
    void SelectAll();
    void UnselectAll();

    /// Selects those of the unselected objects that pass a test, or unselects those of the selected.
    template <class Predicate>
    void Change(bool select, Predicate passes)
    {
        const std::vector<const ECodedImageObject*> objects = InOrder();
        for (const ECodedImageObject* object : objects)
            if (object->Selected != select && passes(*object))
                select ? Select(*object) : Unselect(*object);
    }

private:
    struct Link
    {
        int previous = 0;
        int next = 0;
    };

    /// Throws EError_BadListPosition for an object of another list.
    int NumberOf(const ECodedImageObject& object) const;
    void MoveAfter(int number, int after);

    std::vector<ECodedImageObject> m_objects;
    std::vector<Link> m_links = {Link()}; ///< One for each object, and a last one that joins tail and head.
    int m_selectedCount = 0;
    mutable std::vector<const ECodedImageObject*> m_order; ///< Empty when out of date.
};

} // namespace Veltrane::Ambrix::ClassicBlob
