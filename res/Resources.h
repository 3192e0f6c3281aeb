// Makes the program's resources (dialog templates, menus, string table) known to the platform layer.
// Called once at start-up, before the first dialog is made.
#pragma once

void InstallResources();
