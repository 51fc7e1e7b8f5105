#pragma once
// The global allocation of the reader tests, replaced so that a test can make
// memory unavailable.

// While set, every operator new throws std::bad_alloc.
extern bool allocations_fail;
