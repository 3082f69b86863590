% LADDER_CG_DOUBLE  Flexible conjugate gradients preconditioned by a double-precision K-cycle.
%   [X, FLAG, RELRES, ITER, RESVEC, OUTSIDE] = ladder_cg_double(A, B, TOL, MAXIT, H, X0, GROUNDED)
%   solves A*X = B for the real sparse symmetric double matrix A and the k
%   columns of the real double matrix B in lockstep (each pass over a matrix
%   serves all k), by flexible conjugate gradients from X0 (zero when absent
%   or empty), each iteration preconditioned by one K-cycle of the
%   Hierarchy H: on each level a backward Gauss-Seidel sweep from zero, the
%   coarse correction and a forward sweep, and where H repeats a coarse
%   cycle or a coarse level has at most half the entries of the level above,
%   two steps of flexible conjugate gradients on that level, each
%   preconditioned by its own K-cycle; a level that is an exact
%   elimination ("eliminated") runs LADDER_DOUBLE's steps, which solve for
%   the vertices it takes out.  The iteration itself is in double, on B
%   scaled by a power of two, so B of any magnitude is solved alike; it runs
%   on the Schur complement that H's leading eliminations leave, solving for
%   the vertices taken out afterwards, and is judged on A itself.
%   A column stops when its residual recomputed from X is at most
%   TOL*norm(b), after MAXIT iterations (Inf: no limit), or when its true
%   residual stops falling; it then holds its iterate of least residual.
%   FLAG, RELRES and ITER have a column each: FLAG 0 converged, 1 MAXIT
%   reached, 2 the cycle gave a direction of no descent, 3 stagnation, 4 a
%   scalar of the iteration became zero or not finite, or X lies beyond
%   double's range (X is then the start); RELRES is
%   norm(b - A*x)/norm(b) of the x returned, as computed from it; RESVEC
%   holds the residual norms from iteration 0, a column each, padded with
%   NaN.  GROUNDED, where given (H{1}.kelvara.grounded: a uint32 label per
%   row of A's singular components, 0 for none), makes the solve take B
%   less its mean on each such component and return X with mean zero on
%   each; OUTSIDE is then 1 for a column of B that this moved by more than
%   1e-10 of its norm.  H is only read;
%   Ctrl-C ends the call.  LADDER_SOLVE calls it, with the checks and the
%   singular and doubled systems it handles.
%
%   Errors: "kelvara:badArguments" (argument counts, GROUNDED), "kelvara:notNumeric"
%   (A), "kelvara:badRightHandSide" (B), "kelvara:badTolerance" (TOL,
%   MAXIT), "kelvara:badHierarchy" (H, a Hierarchy error of LADDER_DOUBLE,
%   or a workspace of H that shares its data with A, B or X0),
%   "kelvara:badInitialGuess" (X0), "kelvara:interrupted", 'Out of memory'.
%
%   See also LADDER_SOLVE, LADDER_BUILD.
function [X, flag, relres, iter, resvec, outside] = ladder_cg_double(A, B, tol, maxit, H, X0, grounded) %#ok<INUSD,STOUT>
  error('kelvara:notBuilt', 'ladder_cg_double is not built; run kelvara_build');
end
