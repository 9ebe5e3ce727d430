#include "documents/drawing/DCAdapters.h"

#include "documents/drawing/ResourceManager.h"

namespace Veltrane::AbxVeraZizovi
{

void HDCAdapter::SelectPen(const Ambrix::Pen& pen)
{
    if (!m_savedPen)
        m_savedPen = m_context.GetSelection().pen;
    m_context.SetPen(pen);
}

void HDCAdapter::SelectIndexedPen(int index)
{
    if (const Ambrix::Pen* pen = ResourceManager::GetPenByIndex(index))
        SelectPen(*pen);
}

void HDCAdapter::SelectColourPen(int key)
{
    if (const Ambrix::Pen* pen = ResourceManager::GetPen(key))
        SelectPen(*pen);
}

void HDCAdapter::RestorePen()
{
    if (m_savedPen)
        m_context.SetPen(*m_savedPen);
}

void HDCAdapter::SelectColourBrush(int key)
{
    const ResourceManager::PaletteBrush* entry = ResourceManager::GetBrush(key);
    if (!entry)
        return;
    if (!m_savedBrush)
        m_savedBrush = m_context.GetSelection().brush;
    m_context.SetBrush(entry->brush);
    m_context.SetHatching(entry->hatched);
}

void HDCAdapter::RestoreBrush()
{
    if (m_savedBrush)
        m_context.SetBrush(*m_savedBrush);
    m_context.SetHatching(false);
}

} // namespace Veltrane::AbxVeraZizovi
