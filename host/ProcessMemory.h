#pragma once
// The program's own memory, in MB, for the host's memory lines (0 where the system can not tell).
namespace host {

// Resident now.
double residentMegabytes();
// The most that was ever resident, and never less than residentMegabytes() just before.
double peakResidentMegabytes();
// The heap in use now: unlike resident memory it falls when blocks are freed, so a leak shows
// in it even where freed pages stay resident.
double heapMegabytes();

} // namespace host
