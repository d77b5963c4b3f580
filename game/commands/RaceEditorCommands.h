#pragma once

class Console_Z;

/// Registers the race editor commands ("EMD_Begin" ... "EMD_End", "EMD_Save",
/// "EMD_ExportVehicleName") and the test commands that end the running race ("1ST", "2ND", "3RD",
/// "4TH", "NOTimeLimit").
void RegisterRaceEditorCommands(Console_Z& console);
