#pragma once

class Console_Z;

/// Registers the vehicle catalogue's script commands: "AddVehicleInfo", "AddVehicleParams",
/// "AddVehicleColor", "AddVehicleGPS", "AddVehicleInterfaceParams", "AddVehicleUnlock",
/// "VehiclePP", "EndOfVehiclePP" and "ReloadVehicleParameters". A line naming a vehicle that the
/// catalogue lacks changes nothing.
void RegisterVehicleCatalogueCommands(Console_Z& console);
