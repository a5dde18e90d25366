#pragma once

// Gaussian elimination with partial pivoting, for the small normal equations of the band fit.

namespace vorlen
{

// Solves matrix * x = rhs in place: matrix is n x n, row-major, and is destroyed; rhs receives
// x. Returns false, leaving both in an unspecified state, when a pivot is below 1e-14 in
// magnitude (a singular or nearly singular system).
bool solveLinear (double* matrix, double* rhs, int n) noexcept;

} // namespace vorlen
