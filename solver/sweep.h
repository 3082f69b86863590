// Gauss-Seidel sweeps and fused passes over a level matrix stored as the
// cycle stores it, each row its diagonal first and then its entries right
// of the diagonal (ja > i), for blocks of k vectors (entry i of vector c
// at [i*k + c]).  A right-hand side is B - S(c)*V, formed on the fly (V
// null: B alone), so that a Krylov step's corrected right-hand side is
// never written out.  DINV holds 1 ./ diag(A), 0 where that is not finite.
#ifndef KELVARA_SOLVER_SWEEP_H
#define KELVARA_SOLVER_SWEEP_H

#include "../multigrid/levels.h"

#include <cstddef>
#include <cstdint>

// X = one backward Gauss-Seidel sweep from zero on A X = B - S.*V, and R =
// B - S.*V - A*X, in one pass: the sweep satisfies each row's upper part
// exactly, so the residual is the lower part's products, scattered as each
// X(i) is found.
void bgsback(std::size_t n, std::size_t k, const Real *a, const std::uint32_t *ia,
             const std::uint32_t *ja, const Real *dinv, const Real *b, const Real *v,
             const double *s, Real *x, Real *r);

// X = one forward Gauss-Seidel sweep from X on A X = B - S.*V; W is
// scratch of n*k (the lower part's products of the new X).
void bgsfwd(std::size_t n, std::size_t k, const Real *a, const std::uint32_t *ia,
            const std::uint32_t *ja, const Real *dinv, const Real *b, const Real *v,
            const double *s, Real *x, Real *w);

// Y = A*X with D(c) = X(c).Y(c) and E(c) = X(c).Z(c), in one pass.
void bsymvdot(std::size_t n, std::size_t k, const Real *a, const std::uint32_t *ia,
              const std::uint32_t *ja, const Real *x, const Real *z, Real *y, double *d,
              double *e);

// Q(c) = X(c)'*A*X(c), U(c) = X(c).Y(c), W(c) = X(c).Z(c), in one pass and
// without forming A*X.
void bquad(std::size_t n, std::size_t k, const Real *a, const std::uint32_t *ia,
           const std::uint32_t *ja, const Real *x, const Real *y, const Real *z, double *q,
           double *u, double *w);

// X = X + S1(c) * EC1 + S2(c) * EC2 over each fine row's coarse node (none
// at or above nc; EC2 null: the first alone).
void bprolong2(std::size_t n, std::size_t nc, std::size_t k, const std::uint32_t *cI,
               const Real *ec1, const double *s1, const Real *ec2, const double *s2, Real *x);

// P = Z + BETA(c)*P in place (0 where ON(c) is 0), Q = A*P, PQ(c) = P(c).Q(c)
// and PR(c) = P(c).R(c), in one pass over A in double.
void bpstep(std::size_t n, std::size_t k, const double *a, const std::uint32_t *ia,
            const std::uint32_t *ja, const double *z, const double *beta, const char *on,
            double *p, double *q, const double *r, double *pq, double *pr);

#endif
