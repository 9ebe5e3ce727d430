#pragma once

#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

class NamingDialog;

/// Runs a naming dialog and keeps the naming-cancelled flag in step. Returns whether a name was accepted.
bool AskName(NamingDialog& dialog);

/// Gives the application the commands that open the table's windows. The table must outlive it.
void HandleWindowCommands(StudioApp& app, const WindowTable& table);

} // namespace Veltrane::TalvekStudio
