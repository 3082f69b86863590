function [col, num] = read_csv (file)
% READ_CSV  The cells of a table that bench_solver.m wrote, by column name:
%   COL (NAME) gives column NAME as text, NUM (NAME) as numbers.
  lines = strsplit (strtrim (fileread (file)), "\n");
  head = strsplit (lines{1}, ",");
  T = cellfun (@(l) strsplit (l, ",", "collapsedelimiters", false), lines(2:end)', ...
               "UniformOutput", false);
  T = vertcat (T{:});
  col = @(name) T(:, strcmp (head, name));
  num = @(name) str2double (col (name));
end
