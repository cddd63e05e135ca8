-- The programs of programs.tam in Lua 5.4, run by bench/tam-lua-bench.sh through bench/LuaPeer.c, which times
-- the run:  lua_peer run programs.lua PROGRAM   prints "result R" for the one program named.
local sqrt = math.sqrt
local programs = {}

programs.IntegerLoop = function()
  local sum = 0
  for i = 1, 10000000 do
    sum = sum + i % 7
  end
  return sum
end

programs.FloatLoop = function()
  local x = 0.0
  for i = 1, 10000000 do
    x = (x * 0.999 + sqrt(i)) / 1.001
  end
  return math.floor(x / 1000.0 + 0.5)
end

programs.StringBuilding = function()
  local line, total = '', 0
  for i = 1, 2000000 do
    line = line .. 'ab'
    if #line >= 40 then
      total = total + #line
      line = ''
    end
  end
  return total
end

programs.ListBuilding = function()
  local numbers = {}
  for i = 1, 1000000 do
    numbers[#numbers + 1] = i % 1000
  end
  local sum = 0
  for _, number in ipairs(numbers) do
    sum = sum + number
  end
  return sum
end

local Adder = {}
Adder.__index = Adder
function Adder:sum(a, b)
  return a + b
end

local Calculator = {}
Calculator.__index = Calculator
function Calculator:fib(n, helper)
  if n < 2 then
    return n
  end
  return helper:sum(self:fib(n - 1, helper), self:fib(n - 2, helper))
end

programs.Recursion = function()
  local calc = setmetatable({}, Calculator)
  local helper = setmetatable({}, Adder)
  return calc:fib(35, helper)
end

programs.Empty = function()
  return ''
end

local program = programs[arg[1]]
if not program then
  error('unknown program ' .. tostring(arg[1]))
end
print('result ' .. tostring(program()))
