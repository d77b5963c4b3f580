#pragma once

#include <cstdint>

// The engine, the gearbox and the driven axles as the vehicle parameter block describes them:
// plain readings of the block (677 floats, entry i read by number from 0) that the vehicle mover
// and the vehicle tool share. Engine speed in revolutions per minute, road speed in metres per
// second, wheel torque in the rotor's own units.

/// Forward gears of the gearbox: floor(entry 348 + 0.5), never past the seven ratios the block
/// holds (entries 351 to 357) and never below 0.
int32_t ForwardGearCount(const float* params);
/// Entry 349 × entry (350 + g) for a forward gear, entry 350 × entry 349 in reverse, 1 in neutral.
float TotalGearRatio(const float* params, int32_t gear);
/// Entry (358 + g) for a forward gear, entry 358 in reverse, 1 in neutral.
float GearFactor(const float* params, int32_t gear);
/// The engine's torque curve: entry 326 × the eleven points of entries 337 to 347 read at
/// x = 10 × clamp(rpm / entry 323, 0, 1), linearly between neighbours.
float EngineTorqueAt(const float* params, float rpm);
/// How far the clutch of a gear change engages at the change clock: 1 − t / p1 while
/// declutching, 0 while shifting, (t − p1 − p2) / p3 while engaging, clamped to [0, 1]; 1 with no
/// change running (clock 0).
float GearChangeClutch(float clock, const float phases[3]);

/// Whether the wheel's axle is driven: entry 45 for the front wheels (0 and 2), entry 46 for the
/// others, above 0.5.
bool IsWheelDriven(const float* params, int32_t wheel);
bool IsFrontWheel(int32_t wheel);
/// Entry a for the front wheels, entry b for the others.
float AxleEntry(const float* params, int32_t wheel, int32_t front, int32_t rear);
/// The mean radius of the driven wheels among the first wheelCount (0 when none is driven).
float MeanDrivenRadius(const float* params, uint32_t wheelCount);
/// The wheel torque that the engine gives in that gear at that road speed: the engine turns at
/// speed × 60 / (radius × 2π) × total ratio and gives its torque × gear factor × total ratio.
float WheelTorqueAtSpeed(const float* params, int32_t gear, float speed, float meanDrivenRadius);
