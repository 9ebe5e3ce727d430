#include "framework/properties/PropertyFormBase.h"

#include "framework/FlagPelk.h"
#include "framework/Text.h"

namespace Veltrane::TalvekStudio
{

void PropertyFormBase::InitializeForm()
{
    m_initialized = true;
    RefreshForm();
}

void PropertyFormBase::RefreshForm()
{
    if (!m_initialized)
        return;

    const AbxVeraZizovi::FlagPelk updating(m_updating);
    UpdateFromHandler();
    UpdateControlStates();
}

void PropertyFormBase::ApplyForm()
{
    if (!m_initialized)
        return;
    ApplyToHandler();
    RefreshForm();
}

bool PropertyFormBase::CanApplyEdit(std::string_view text) const
{
    return m_initialized && !AbxVeraZizovi::IsIncompleteNumber(text);
}

void PropertyDialogBase::ApplyForms()
{
    for (PropertyFormBase* form : m_forms)
        form->ApplyForm();
}

void PropertyDialogBase::RefreshForms()
{
    for (PropertyFormBase* form : m_forms)
        form->RefreshForm();
}

} // namespace Veltrane::TalvekStudio
