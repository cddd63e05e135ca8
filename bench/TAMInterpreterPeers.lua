-- The Lua 5.4 twins of our interpreter benchmarks, each the same work as the hand-built tree:
--   lua_peer run TAMInterpreterPeers.lua integer|float|calls|stack   (or lua5.4 TAMInterpreterPeers.lua ...)
-- integer and float: the loops of TAMInterpreterBench; calls: ten million calls of the recursion of
-- TAMCallStackBench, 100 levels deep at a time; stack: the bytes of Lua stack and call records per level of that
-- recursion.
local mode = arg[1]
local N = 10000000

if mode == 'integer' then
  local i, sum = 1, 0
  while i <= N do
    sum = sum + i % 7
    i = i + 1
  end
  print('result', sum)
elseif mode == 'float' then
  local sqrt = math.sqrt
  local x = 0.0
  for i = 1, N do
    x = (x * 0.999 + sqrt(i)) / 1.001
  end
  print('result', x)
elseif mode == 'calls' or mode == 'stack' then
  local leaf_memory = 0
  local function probe()
    if mode == 'stack' then leaf_memory = collectgarbage('count') * 1024 end
  end
  local F
  function F(n)
    local r
    if n > 0 then
      r = F(n - 1) + 1
    else
      r = 0
      probe()
    end
    return r
  end
  if mode == 'calls' then
    local depth = 100
    for _ = 1, N // depth do F(depth) end
  else
    collectgarbage('stop')
    local shallow, deep = 10, 910
    F(shallow)
    local at_shallow = leaf_memory
    F(deep)
    print('bytes per level', (leaf_memory - at_shallow) / (deep - shallow))
  end
else
  error('unknown mode ' .. tostring(mode))
end
