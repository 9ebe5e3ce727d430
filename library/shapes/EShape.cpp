// The behaviour of shapes, their trees and their copies.

#include "shapes/EShape.h"

#include "core/Locks.h"
#include "core/engine/Checks.h"
#include "shapes/EWorldShape.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

namespace Veltrane::Ambrix
{
namespace
{

[[nodiscard]] std::lock_guard<std::recursive_mutex> LockShapes()
{
    return std::lock_guard(GetShapesCriticalSection());
}

/// The world shape that keeps the settings of a shape's tree, if there is one.
EShape* FindWorld(const EShape& shape)
{
    return shape.GetTopMother()->GetType() == EShapeType_WorldShape ? shape.GetTopMother() : nullptr;
}

} // namespace

EShape::EShape(const EShape& other) : EShape()
{
    *this = other;
}

EShape& EShape::operator=(const EShape& other)
{
    if (&other == this)
        return *this;
    const auto lock = LockShapes();
    if (other.m_copyScope == CopyScope::Fields)
        other.CopyFieldsTo(*this);
    else
        other.CopyTo(this, other.m_copyScope == CopyScope::Subtree);
    return *this;
}

EShape::~EShape()
{
    const auto lock = LockShapes();
    ReleaseDaughters();
    Unlink();
    ForgetHitTest();
}

void EShape::ScaleDaughters(float factor, bool daughters)
{
    if (daughters)
        for (EShape* daughter : GetDaughters())
            daughter->Scale(factor, true);
}

void EShape::Process(const EROIBW8* roi, bool daughters)
{
    // Each daughter in turn, each before its own daughters, as a call for each would go; on a stack of its own, since a
    // chain of shapes can be deeper than the call stack. Each shape processes itself alone.
    if (!daughters)
        return;
    std::vector<EShape*> pending = GetDaughters();
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty())
    {
        EShape* const shape = pending.back();
        pending.pop_back();
        shape->Process(roi, false);
        std::vector<EShape*> below = shape->GetDaughters();
        pending.insert(pending.end(), below.rbegin(), below.rend());
    }
}

// Behaviour

void EShape::SetBehavior(EShapeBehavior bit, bool on, bool daughters)
{
    m_behavior = on ? m_behavior | bit : m_behavior & ~bit;
    if (daughters)
        for (EShape* daughter : GetDaughters())
            daughter->SetBehavior(bit, on, true);
}

void EShape::TakeBehavior(uint32_t behavior)
{
    const uint32_t kept = EShapeBehavior_LibraryCreated | (m_numDaughters > 0 ? EShapeBehavior_Indexed : 0);
    m_behavior = (behavior & ~kept) | (m_behavior & kept);
    if (m_numDaughters == 0 && !IsIndexed())
        m_slots.clear();
}

void EShape::SetLibraryCreated(bool on, bool daughters)
{
    SetBehavior(EShapeBehavior_LibraryCreated, on, daughters);
}

void EShape::SetActive(bool on, bool daughters)
{
    SetBehavior(EShapeBehavior_Active, on, false);
    if (daughters)
        for (EShape* daughter : GetDaughters())
            daughter->SetActive(on, true);
}

void EShape::SetMeasured(bool on, bool daughters)
{
    if (on != IsMeasured())
        InvalidateTransforms();
    SetBehavior(EShapeBehavior_Measured, on, false);
    if (daughters)
        for (EShape* daughter : GetDaughters())
            daughter->SetMeasured(on, true);
}

void EShape::SetDraggingMode(EDraggingMode mode, bool daughters)
{
    m_draggingMode = mode;
    if (daughters)
        for (EShape* daughter : GetDaughters())
            daughter->SetDraggingMode(mode, true);
}

// The tree

EShape* EShape::GetDaughter(int index) const
{
    const auto lock = LockShapes();
    CheckRange(index, 0, GetMaxIndex() - 1, EError_Parameter1OutOfRange);
    return m_slots[index];
}

std::vector<EShape*> EShape::GetDaughters() const
{
    const auto lock = LockShapes();
    std::vector<EShape*> daughters = m_slots;
    std::erase(daughters, nullptr);
    return daughters;
}

void EShape::Attach(EShape* mother)
{
    const auto lock = LockShapes();
    CheckCanHangBelow(CheckNotNull(mother));
    Check(!mother->IsIndexed() || mother->m_numDaughters == 0, EError_NotInListAttachmentMode);
    LinkAtEnd(*mother);
}

void EShape::Attach(EShape* mother, int index)
{
    const auto lock = LockShapes();
    CheckCanHangBelow(CheckNotNull(mother));
    Check(mother->IsIndexed(), EError_NotInIndexedAttachmentMode);
    CheckRange(index, 0, mother->GetMaxIndex() - 1, EError_Parameter2OutOfRange);
    Check(!mother->m_slots[index], EError_MotherAlreadyHasDaughter);
    Unlink(/*resetTopMother=*/false); // linking does it
    LinkAt(*mother, index);
}

void EShape::Detach()
{
    const auto lock = LockShapes();
    EShape& world = EWorldShape::GetDefault();
    if (this != &world && m_mother != &world)
        LinkAtEnd(world);
}

void EShape::SetIndexed(int numSlots)
{
    const auto lock = LockShapes();
    Check(m_slots.empty(), EError_ShapeAlreadyHasDaughters);
    Check(numSlots >= 0, EError_Parameter1OutOfRange);
    Check(!IsDefaultWorld(), EError_InvalidOperation); // It must be able to take any number of shapes.
    // Positions beyond what 2 GB holds, the library's bound for any one block, would take the machine for nothing.
    constexpr int kMostSlots = std::numeric_limits<int>::max() / sizeof(EShape*);
    if (numSlots > kMostSlots)
        throw EException(EError_Parameter1OutOfRange, std::to_string(numSlots) +
                                                          " positions would take more than the 2 GB that the library "
                                                          "allows for a block - SetIndexed takes at most " +
                                                          std::to_string(kMostSlots));
    ResizeSlots(numSlots);
    m_behavior |= EShapeBehavior_Indexed;
}

void EShape::ReleaseDaughters()
{
    const auto lock = LockShapes();
    for (EShape* daughter : GetDaughters())
    {
        if (daughter->IsLibraryCreated())
            delete daughter;
        else
            daughter->Detach();
    }
    if (m_numDaughters == 0)
        m_slots.clear();
}

bool EShape::IsDefaultWorld() const
{
    return this == &EWorldShape::GetDefault();
}

void EShape::CheckCanHangBelow(const EShape& mother) const
{
    Check(!IsDefaultWorld(), EError_Parameter1OutOfRange);
    Check(&mother != this, EError_Parameter1OutOfRange);
    // Only a shape with daughters can be an ancestor of another: a chain built downwards is not walked each time.
    if (m_numDaughters > 0)
        for (const EShape* ancestor = &mother; ancestor; ancestor = ancestor->m_mother)
            Check(ancestor != this, EError_Parameter1OutOfRange);
}

void EShape::LinkAtEnd(EShape& mother)
{
    if (m_mother == &mother && mother.m_numDaughters == 1)
        return;
    if (m_mother != &mother && mother.m_numDaughters == std::ssize(mother.m_slots))
        mother.ResizeSlots(std::max<size_t>(1, 2 * mother.m_slots.size()));

    Unlink(/*resetTopMother=*/false); // linking does it
    mother.m_behavior &= ~EShapeBehavior_Indexed;
    LinkAt(mother, mother.m_numDaughters);
}

void EShape::LinkAt(EShape& mother, int index)
{
    mother.m_slots[index] = this;
    ++mother.m_numDaughters;
    m_mother = &mother;
    m_index = index;
    ResetTopMother();
}

void EShape::Unlink(bool resetTopMother)
{
    if (!m_mother)
        return;

    EShape& mother = *std::exchange(m_mother, nullptr);
    const int last = --mother.m_numDaughters;
    const int freed = mother.IsIndexed() ? m_index : last;
    mother.m_slots[m_index] = mother.m_slots[freed];
    mother.m_slots[m_index]->m_index = m_index;
    mother.m_slots[freed] = nullptr;
    if (last == 0 && !mother.IsIndexed())
        mother.m_slots.clear();

    m_index = -1;
    if (resetTopMother)
        ResetTopMother();
}

void EShape::ResetTopMother()
{
    // On a stack of its own, mothers before daughters. Below the shape, one whose top mother stays and whose transform
    // is stale has only such shapes below it (a transform is computed only after its mother's): the walk stops there,
    // and a chain whose shapes go one after another, mothers first, is walked once.
    std::vector<EShape*> pending{this};
    while (!pending.empty())
    {
        EShape* const shape = pending.back();
        pending.pop_back();
        shape->m_topMother = shape->m_mother ? shape->m_mother->m_topMother : shape;
        shape->m_composite.MarkTransformStale();
        for (EShape* daughter : shape->m_slots)
            if (daughter && (daughter->m_topMother != shape->m_topMother ||
                             daughter->m_composite.IsTransformCurrent() || daughter->IsWorldShape()))
                pending.push_back(daughter);
    }
}

void EShape::InvalidateTransforms()
{
    const auto lock = LockShapes();
    // A shape's transform is computed only after its mother's, so below a stale shape all are stale: the walk stops
    // there, and a chain whose shapes are measured one after another is walked once. A world shape's own transform is
    // never computed, so it tells nothing of those below it.
    const auto isCurrent = [](const EShape* daughter) {
        return daughter && (daughter->m_composite.IsTransformCurrent() || daughter->IsWorldShape());
    };
    m_composite.MarkTransformStale();
    // A gauge measured again and again has no daughter, or none current: it allocates no list.
    if (std::none_of(m_slots.begin(), m_slots.end(), isCurrent))
        return;
    std::vector<EShape*> pending;
    std::copy_if(m_slots.begin(), m_slots.end(), std::back_inserter(pending), isCurrent);
    while (!pending.empty())
    {
        EShape* const shape = pending.back();
        pending.pop_back();
        shape->m_composite.MarkTransformStale();
        std::copy_if(shape->m_slots.begin(), shape->m_slots.end(), std::back_inserter(pending), isCurrent);
    }
}

void EShape::ResizeSlots(size_t count)
try
{
    m_slots.resize(count);
}
catch (const std::bad_alloc&)
{
    Throw(EError_NotEnoughMemory);
}

// Copies

EShape::CopyScopePelk::CopyScopePelk(const EShape& source, CopyScope scope) : m_source(source)
{
    GetShapesCriticalSection().lock();
    m_previous = source.m_copyScope;
    source.m_copyScope = std::min(m_previous, scope);
}

EShape::CopyScopePelk::~CopyScopePelk()
{
    m_source.m_copyScope = m_previous;
    GetShapesCriticalSection().unlock();
}

std::unique_ptr<EShape> EShape::DuplicateFields() const
try
{
    const CopyScopePelk scope(*this, CopyScope::Fields);
    std::unique_ptr<EShape> copy = Duplicate();
    copy->Unlink();
    return copy;
}
catch (const std::bad_alloc&)
{
    Throw(EError_NotEnoughMemory);
}

void EShape::CopyFieldsTo(EShape& target) const
{
    target.m_name = m_name;
    target.m_draggingMode = m_draggingMode;
    target.TakeBehavior(m_behavior);
}

std::unique_ptr<EShape> EShape::Copy(bool daughters) const
{
    std::unique_ptr<EShape> copy = DuplicateFields();
    const uint32_t behavior = copy->m_behavior; // As its class made it: a gauge may not pass its measurement on.
    CopyTo(copy.get(), daughters);
    copy->TakeBehavior(behavior);
    return copy;
}

void EShape::CopyTo(EShape* target, bool daughters) const
{
    const auto lock = LockShapes();
    if (&CheckNotNull(target) == this)
        return;
    if (m_mother)
    {
        Check(!m_mother->IsIndexed(), EError_Parameter1OutOfRange);
        target->CheckCanHangBelow(*m_mother);
    }

    target->ReleaseDaughters();
    target->Unlink();
    CopyFieldsTo(*target);
    if (m_mother)
        target->LinkAtEnd(*m_mother);
    target->InvalidateTransforms();
    if (daughters)
        CloneDaughtersInto(target);
}

EShape* EShape::Clone() const
{
    std::unique_ptr<EShape> clone = DuplicateFields();
    clone->SetLibraryCreated(true);
    CloneDaughtersInto(clone.get());
    return clone.release();
}

void EShape::CloneDaughtersInto(EShape* target) const
{
    const auto lock = LockShapes();
    CheckNotNull(target);
    if (IsIndexed())
        target->SetIndexed(GetMaxIndex());

    for (const EShape* daughter : GetDaughters())
    {
        std::unique_ptr<EShape> clone(daughter->Clone());
        IsIndexed() ? clone->Attach(target, daughter->m_index) : clone->Attach(target);
        static_cast<void>(clone.release());
    }
}

// What the top mother keeps

float EShape::GetZoomX() const
{
    return GetWorldShape().GetZoomX();
}

float EShape::GetZoomY() const
{
    return GetWorldShape().GetZoomY();
}

float EShape::GetPanX() const
{
    return GetWorldShape().GetPanX();
}

float EShape::GetPanY() const
{
    return GetWorldShape().GetPanY();
}

void EShape::GetFilter(uint32_t& mask, uint32_t& value) const
{
    GetWorldShape().GetFilter(mask, value);
}

void EShape::SetZoom(float zoomX, float zoomY)
{
    if (EShape* world = FindWorld(*this))
        world->SetZoom(zoomX, zoomY);
}

void EShape::SetPan(float panX, float panY)
{
    if (EShape* world = FindWorld(*this))
        world->SetPan(panX, panY);
}

void EShape::SetDrawnTypes(uint32_t mask)
{
    if (EShape* world = FindWorld(*this))
        world->SetDrawnTypes(mask);
}

void EShape::SetFilter(uint32_t mask, uint32_t value)
{
    if (EShape* world = FindWorld(*this))
        world->SetFilter(mask, value);
}

void EShape::SetFilterFlags(uint32_t bits, bool on)
{
    const auto lock = LockShapes();
    uint32_t mask = 0, value = 0;
    GetFilter(mask, value);
    SetFilter(mask | bits, on ? value | bits : value & ~bits);
}

void EShape::ClearFilterFlags(uint32_t bits)
{
    const auto lock = LockShapes();
    uint32_t mask = 0, value = 0;
    GetFilter(mask, value);
    SetFilter(mask & ~bits, value);
}

bool EShape::PassesWorldFilter() const
{
    uint32_t mask = 0, value = 0;
    GetFilter(mask, value);
    return ((m_behavior ^ value) & mask) == 0 && (GetWorldShape().GetDrawnTypes() & GetType()) != 0;
}

} // namespace Veltrane::Ambrix
