#pragma once

namespace Veltrane::TalvekStudio
{

class StudioApp;

/// Lets the application take Options, About and the three documentation commands.
void HandleDialogCommands(StudioApp& app);

} // namespace Veltrane::TalvekStudio
