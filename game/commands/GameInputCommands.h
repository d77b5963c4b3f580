#pragma once

class Console_Z;

/// Registers the commands of the input definition files: "LoadINPUT" and "InputDefAdd".
void RegisterGameInputCommands(Console_Z& console);
