#pragma once

class Console_Z;

/// Registers the node and matrix-pool commands: "GetMatrixUsage" and "PrintSeadsUsage".
void RegisterNodeCommands(Console_Z& console);

/// Prints the use of both matrix pools and the objects that more than one unnamed node carries.
/// Also run when a pool refuses to grow past 65,536 matrices.
void ReportMatrixUsage();
