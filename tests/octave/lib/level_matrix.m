function M = level_matrix (S)
% LEVEL_MATRIX  The symmetric sparse matrix of a Hierarchy level's rows: the
%   diagonal first in each row, each off-diagonal pair once.
  n = double (S.A.n);
  ia = double (S.A.ia);
  i = repelem ((1:n)', diff (ia));
  j = double (S.A.ja) + 1;
  v = double (S.A.a);
  first = false (ia(end), 1);
  first(ia(1:n) + 1) = true;
  M = sparse (i(first), i(first), v(first), n, n);
  U = sparse (i(~ first), j(~ first), v(~ first), n, n);
  M = M + U + U.';
end
