function z = kcycle_reference (H, r)
% KCYCLE_REFERENCE  The K-cycle of the Hierarchy H applied to r, in m-code
%   and double precision: the model the compiled solve loop is checked by.
%   A level that is an exact elimination ("eliminated") runs the cycle
%   modules' steps with its own weights, which solve for the vertices it
%   takes out; any other inner level a backward Gauss-Seidel sweep from
%   zero, the coarse correction and a forward sweep; a last level of
%   diagonal scaling the two sweeps alone.
  z = visit (H, 1, double (r));
end

function x = visit (H, l, b)
  S = H{l};
  if (S.islast && ~ S.iterative)
    x = level_matrix (S) \ b;
    return;
  elseif (S.iterative)
    % a symmetric Gauss-Seidel sweep from zero
    A = level_matrix (S);
    x = triu (A) \ b;
    x = x + tril (A) \ (b - A * x);
    return;
  end
  A = level_matrix (S);
  nc = H{l + 1}.A.n;
  q = double (S.cI) + 1;
  in = q <= nc;
  if (isfield (S, 'eliminated'))
    d = double (S.invD);
    x = d .* b;
  else
    x = triu (A) \ b;
  end
  rc = accumarray (q(in), b(in) - A(in, :) * x, [nc 1]);
  c = coarse (H, l + 1, rc);
  x(in) = x(in) + c(q(in));
  if (isfield (S, 'eliminated'))
    x = x + d .* (b - A * x);
  else
    x = x + tril (A) \ (b - A * x);
  end
end

function c1 = coarse (H, m, rc)
  % two flexible CG steps where the level above repeats its cycle or has
  % twice the entries, on the first two levels below the eliminations; one
  % cycle otherwise, on a last level or on an elimination
  c1 = visit (H, m, rc);
  S = H{m};
  E = find (~ cellfun (@(s) isfield (s, 'eliminated'), H), 1) - 1;
  two = H{m - 1}.repeat >= 2 || numel (H{m - 1}.A.a) >= 2 * numel (S.A.a);
  if (~ two || m - 1 - E > 2 || S.islast || S.iterative || isfield (S, 'eliminated'))
    return;
  end
  A = level_matrix (S);
  v1 = A * c1;
  rho1 = c1' * v1;
  a1 = c1' * rc;
  rt = rc - (a1 / rho1) * v1;
  c2 = visit (H, m, rt);
  g = c2' * v1;
  rho2 = c2' * (A * c2) - g ^ 2 / rho1;
  a2 = c2' * rt;
  c1 = (a1 / rho1 - g * a2 / (rho1 * rho2)) * c1 + (a2 / rho2) * c2;
end
