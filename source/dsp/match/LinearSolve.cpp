/*
 * Solves a small dense linear system in the caller's own arrays: elimination with row swaps makes
 * the matrix upper triangular, then back substitution turns the right-hand side into the solution.
 */
#include "dsp/match/LinearSolve.h"

#include <cmath>
#include <utility>

namespace vorlen
{

bool solveLinear (double* matrix, double* rhs, int n) noexcept
{
    const auto at = [matrix, n] (int row, int column) -> double& { return matrix[row * n + column]; };

    for (int column = 0; column < n; ++column)
    {
        int pivotRow = column;
        for (int row = column + 1; row < n; ++row)
            if (std::abs (at (row, column)) > std::abs (at (pivotRow, column)))
                pivotRow = row;

        // Written so that a NaN pivot fails too.
        if (! (std::abs (at (pivotRow, column)) >= 1e-14))
            return false;

        // Columns left of the pivot are never read again, so the swap starts at column, but rhs
        // must follow its row.
        if (pivotRow != column)
        {
            for (int k = column; k < n; ++k)
                std::swap (at (pivotRow, k), at (column, k));
            std::swap (rhs[pivotRow], rhs[column]);
        }

        for (int row = column + 1; row < n; ++row)
        {
            // The pivot is the largest entry in its column, so factor stays within -1 to 1 and
            // limits error growth.
            const double factor = at (row, column) / at (column, column);
            if (factor == 0.0)
                continue;
            for (int k = column; k < n; ++k)
                at (row, k) -= factor * at (column, k);
            rhs[row] -= factor * rhs[column];
        }
    }

    // Runs upwards because each row needs the unknowns after it, which rhs[k] already holds.
    for (int row = n - 1; row >= 0; --row)
    {
        double sum = rhs[row];
        for (int k = row + 1; k < n; ++k)
            sum -= at (row, k) * rhs[k];
        rhs[row] = sum / at (row, row);
    }
    return true;
}

} // namespace vorlen
