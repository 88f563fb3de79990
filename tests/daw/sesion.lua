-- Ardour's side of the DAW tests, run by ardour7-lua with the Dummy backend at 48 kHz (see ardour.sh):
--   sesion.lua crear DIR NAME FORMAT [ID=VALUE | ID@SAMPLE=VALUE]...
--       a new session whose stereo track "Fervox" holds a take recorded from the dummy "Sine Wave" device, the
--       Fervox 808 (FORMAT: LV2 or VST3) inserted first on it, its parameters set (ID=VALUE; activo=0 bypasses
--       it) and automated (ID@SAMPLE=VALUE: points of a lane in Play), saved
--   sesion.lua exportar DIR NAME FOLDER FILE BUFFER
--       reopens at that buffer size and exports the session range as a 32-bit float WAV (exportacion.preset)
--   sesion.lua presets DIR NAME FORMAT
--       a new session with the plug-in on a track: lists its presets ("preset URI LABEL"), loads each
-- Every value is printed and taken in the parameters' own units ("values WHEN drive=12 caracter=55 ...");
-- "latency N" is the plug-in's latency as Ardour takes it, "plugin WHAT" what Ardour loaded (VST3 file, LV2 URI).
-- "sesion.lua done" comes once the work is done (saved, exported), before the session closes: Ardour 7.3
-- itself sometimes crashes while closing.
io.stdout:setvbuf("line") -- what was done shows even when Ardour crashes
local modo = arg[1]
local URI = assert(os.getenv("FERVOX_LV2_URI"), "FERVOX_LV2_URI is not set")
-- id, the name hosts list, range: Ardour shows VST3 controls normalised to 0..1, LV2 ports in these units; a
-- parameter of choices holds one of `valores`, spread evenly over 0..1 in a VST3
local PARAMETROS = {
  { id = "drive", nombre = "Drive", min = 0, max = 30 },
  { id = "caracter", nombre = "Caracter", min = 0, max = 100 },
  { id = "mezcla", nombre = "Mezcla", min = 0, max = 100 },
  { id = "salida", nombre = "Salida", min = -24, max = 12 },
  { id = "compensar", nombre = "Compensar volumen", min = 0, max = 1 },
  { id = "techo", nombre = "Techo 0 dB", min = 0, max = 1 },
  { id = "calidad", nombre = "Calidad", valores = { 4, 8, 16, 32 } },
  { id = "exportacion", nombre = "Calidad al exportar", valores = { 0, 8, 16, 32 } },
}

-- A control's value in the parameter's own units, and back.
local function propio(x, v)
  if x.valores and x.vst3 then
    return x.valores[math.floor(v * (#x.valores - 1) + 0.5) + 1]
  end
  return x.a + x.b * v
end
local function interno(x, valor)
  if x.valores and x.vst3 then
    for k, v in ipairs(x.valores) do
      if v == valor then return (k - 1) / (#x.valores - 1) end
    end
    error("no choice " .. valor)
  end
  return (valor - x.a) / x.b
end

local function arrancar(dispositivo, buffer)
  local be = AudioEngine:set_backend("None (Dummy)", "", "")
  be:set_device_name(dispositivo); be:set_sample_rate(48000); be:set_buffer_size(buffer)
  assert(AudioEngine:start(false) == 0, "the dummy engine does not start")
  assert(be:buffer_size() == buffer, "buffer size " .. buffer .. " not taken")
end

-- id -> { control = AutomationControl, a = offset, b = scale }: plain value = a + b * control value
local function controles(proc, formato)
  local c, pi = {}, proc:to_insert()
  local automatizable, plugin = pi:to_automatable(), pi:plugin(0)
  for i = 0, plugin:parameter_count() - 1 do
    if plugin:parameter_is_input(i) and plugin:parameter_is_control(i) then
      local etiqueta = plugin:parameter_label(i)
      for _, p in ipairs(PARAMETROS) do
        if p.nombre == etiqueta then
          local ac = automatizable:automation_control(Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, i), false)
          local vst3 = formato == "VST3"
          c[p.id] = { control = ac, a = vst3 and p.min or 0, b = vst3 and p.min and (p.max - p.min) or 1,
                      valores = p.valores, vst3 = vst3 }
        end
      end
    end
  end
  return c
end

local function mostrar(cuando, c)
  local t = {}
  for _, p in ipairs(PARAMETROS) do
    local x = c[p.id]
    t[#t + 1] = p.id .. "=" .. (x and string.format("%.6g", propio(x, x.control:get_value())) or "none")
  end
  print("values " .. cuando .. " " .. table.concat(t, " "))
end

local function nueva_pista()
  return Session:new_audio_track(2, 2, nil, 1, "Fervox", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false):front()
end

local function insertar(pista, formato)
  local tipo = formato == "VST3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2
  local proc = ARDOUR.LuaAPI.new_plugin(Session, formato == "VST3" and "Fervox 808" or URI, tipo, "")
  assert(not proc:isnil(), "Ardour does not know the Fervox 808 " .. formato)
  assert(pista:add_processor_by_index(proc, 0, nil, true) == 0, "insertion failed")
  local info = proc:to_insert():plugin(0):get_info()
  print("plugin " .. (formato == "VST3" and info.path or info.unique_id))
  sleep(0.5) -- a few process cycles first
  return proc
end

if modo == "crear" then
  local formato = arg[4]
  arrancar("Sine Wave", 1024)
  create_session(arg[2], arg[3], 48000)
  local pista = nueva_pista()
  -- a short take of the dummy sine; toma.py puts the test file into it afterwards
  pista:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
  Session:maybe_enable_record(false)
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  sleep(1)
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  sleep(0.5)
  pista:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
  local proc = insertar(pista, formato)
  local c = controles(proc, formato)
  mostrar("inserted", c)
  print("latency " .. proc:signal_latency())
  for i = 5, #arg do
    local id, muestra, valor = string.match(arg[i], "^(%w+)@?(%d*)=([-%d.]+)$")
    assert(id and tonumber(valor), "neither ID=VALUE nor ID@SAMPLE=VALUE: " .. arg[i])
    if id == "activo" then -- the plug-in's own bypass (VST3 "Bypass", LV2 lv2:enabled), as Ardour's bypass sets it
      proc:to_insert():enable(tonumber(valor) ~= 0)
    else
      local x = assert(c[id], "no control for " .. arg[i])
      local v = interno(x, tonumber(valor))
      if muestra == "" then
        x.control:set_value(v, PBD.GroupControlDisposition.NoGroup)
      else
        x.control:alist():add(Temporal.timepos_t(tonumber(muestra)), v, false, true)
        x.control:set_automation_state(ARDOUR.AutoState.Play)
      end
    end
  end
  sleep(0.5)
  mostrar("set", c)
  Session:save_state("", false, false, false, false, false)
elseif modo == "exportar" then
  arrancar("Silence", tonumber(arg[6]))
  load_session(arg[2], arg[3])
  sleep(1)
  local proc = Session:route_by_name("Fervox"):nth_plugin(0)
  assert(not proc:isnil(), "no plug-in on the track after reopening")
  local formato = proc:to_insert():plugin(0):get_info().type == ARDOUR.PluginType.VST3 and "VST3" or "LV2"
  mostrar("reopened", controles(proc, formato))
  print("latency " .. proc:signal_latency())
  local e = Session:simple_export()
  assert(e:set_preset("3f0c9d52-6e1b-4a80-b808-46ef0c5d7a21"), "no export preset") -- exportacion.preset
  e:set_folder(arg[4]); e:set_name(arg[5])
  assert(e:check_outputs(), "export outputs")
  assert(e:run_export(), "export failed")
elseif modo == "presets" then
  local formato = arg[4]
  arrancar("Silence", 1024)
  create_session(arg[2], arg[3], 48000)
  local proc = insertar(nueva_pista(), formato)
  local plugin, c = proc:to_insert():plugin(0), controles(proc, formato)
  for pr in plugin:get_info():get_presets(false):iter() do
    print("preset " .. pr.uri .. " " .. pr.label)
    assert(plugin:load_preset(pr), "cannot load " .. pr.uri)
    sleep(0.2)
    mostrar(pr.uri, c)
  end
else
  error("unknown mode " .. tostring(modo))
end
print("sesion.lua done"); io.stdout:flush()
close_session()
