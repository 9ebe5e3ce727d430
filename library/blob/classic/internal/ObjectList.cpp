#include "blob/classic/internal/ObjectList.h"

#include "core/engine/Checks.h"

namespace Veltrane::Ambrix::ClassicBlob
{

void ObjectList::Assign(std::vector<ECodedImageObject> objects)
{
    m_objects = std::move(objects);
    m_selectedCount = 0;
    m_order.clear();

    const int ring = Count() + 1;
    m_links.resize(ring);
    for (int i = 0; i < ring; ++i)
        m_links[i] = {(i + ring - 1) % ring, (i + 1) % ring};
}

const ECodedImageObject* ObjectList::Find(int number) const
{
    return number >= 0 && number < Count() ? &m_objects[number] : nullptr;
}

const ECodedImageObject* ObjectList::Next(const ECodedImageObject& object) const
{
    return Find(m_links[NumberOf(object)].next);
}

const std::vector<const ECodedImageObject*>& ObjectList::InOrder() const
{
    if (m_order.empty())
        for (const ECodedImageObject* object = First(); object; object = Next(*object))
            m_order.push_back(object);
    return m_order;
}

void ObjectList::Select(const ECodedImageObject& object)
{
    const int number = NumberOf(object);
    if (object.Selected || object.RunCount < 0)
        return;
    m_objects[number].Selected = true;
    ++m_selectedCount;
    MoveAfter(number, Count());
}

void ObjectList::Unselect(const ECodedImageObject& object)
{
    const int number = NumberOf(object);
    if (!object.Selected)
        return;
    m_objects[number].Selected = false;
    --m_selectedCount;
    MoveAfter(number, m_links.back().previous);
}

void ObjectList::SelectAll()
{
    for (ECodedImageObject& object : m_objects)
        object.Selected = true;
    m_selectedCount = Count();
    Change(false, [](const ECodedImageObject& object) { return object.RunCount < 0; });
}

void ObjectList::UnselectAll()
{
    for (ECodedImageObject& object : m_objects)
        object.Selected = false;
    m_selectedCount = 0;
}

int ObjectList::NumberOf(const ECodedImageObject& object) const
{
    Check(Find(object.ObjectNumber) == &object, EError_BadListPosition);
    return object.ObjectNumber;
}

void ObjectList::MoveAfter(int number, int after)
{
    if (number == after)
        return;

    Link& link = m_links[number];
    m_links[link.previous].next = link.next;
    m_links[link.next].previous = link.previous;
    link = {after, m_links[after].next};
    m_links[link.next].previous = number;
    m_links[after].next = number;
    m_order.clear();
}

} // namespace Veltrane::Ambrix::ClassicBlob
