#pragma once

class Console_Z;

/// Registers the vehicle catalogue's script commands: "AddVehicleInfo", "AddVehicleParams",
/// "VehiclePP", "EndOfVehiclePP" and "ReloadVehicleParameters".
void RegisterVehicleCatalogueCommands(Console_Z& console);
