% LADDER_SETUP  The levels of a Hierarchy, built in one compiled call.
%   [H, M, grounded] = ladder_setup(A, maxdirect, maxlevels, single) builds
%   the levels of the Hierarchy of the real sparse symmetric diagonally
%   dominant matrix A without positive off-diagonal entries, reading A in
%   place.  While one in twenty of a level's vertices or more can go (at
%   most eight times), the level is an exact elimination: an independent
%   set of vertices of at most four edges (fewest edges first) maps to the
%   left-out coarse node, the others one to one onto the next level, whose
%   matrix is the Schur complement; its smoothing weights are 1/d on the
%   vertices taken out and 0 on the others, so that the cycle modules' own
%   steps solve for them exactly, and the field "eliminated" is 1.  Further
%   levels group their unknowns in aggregates of about four strongly
%   connected vertices (pairs, then pairs of pairs); the next level's matrix
%   sums the level's over the aggregates.  Levels are made while the last
%   has more than maxdirect unknowns, there are fewer than maxlevels and
%   coarsening goes on: aggregation that would keep more than 0.7 of a
%   level's entries (a dense, expander-like graph) makes no next level.  A
%   last level of at most maxdirect unknowns is factored (M); a larger one
%   is solved by diagonal scaling ("iterative").  Vertices held mostly by
%   their diagonal excess, isolated vertices and one vertex of each
%   component without excess (its lowest) take part in no aggregate, and
%   the grounds in no elimination.
%     H         1-by-L cell of level structs in the Hierarchy format, values
%               of class single when single is true, else double; every
%               field but the workspaces ("lws1", "lws2", "sws1", "sws2",
%               "sws3"), the last level's "chol" and the meta-data
%     M         the last level's matrix, sparse, when it is to be factored;
%               [] when it is solved by diagonal scaling
%     grounded  uint32 n-by-1: each vertex's component among those without
%               diagonal excess, numbered from 1 (0 elsewhere)
%   The finest level holds A in the caller's order.  Aggregation visits
%   its vertices by ascending diagonal and numbers the aggregates in the
%   breadth-first order of A's graph from each component's largest
%   diagonal, so that the coarse levels are local in memory, and alike for
%   a symmetric permutation of A where the values differ.
%
%   Errors: 'Wrong number of input arguments', 'Wrong number of output
%   arguments', 'First argument must be a real sparse double matrix', 'First
%   argument must be square', 'Too many vertices for 32-bit group numbers',
%   'Second argument must be a number of at least 1' (and so for the
%   third), 'Fourth argument must be a scalar, true for single precision',
%   'Too many entries for 32-bit row starts', 'Out of memory'.
%
%   See also LADDER_BUILD, LADDER_DOUBLE.
function [H, M, grounded] = ladder_setup(A, maxdirect, maxlevels, single) %#ok<INUSD,STOUT>
  error('kelvara:notBuilt', 'ladder_setup is not built; run kelvara_build');
end
